#pragma once

// Which values sent to the host the session log records: the first value of a gesture,
// and after it a value only when it differs from the one logged last. A control sends its
// value at every pointer move, most of them the same (a knob held against its end), and
// each would otherwise be a row of the log.

#include <cstdint>

class qelAutomationLogGate {
 public:
  // Whether this value of the automation index is to be logged; opening: it is the first
  // value of a gesture.
  bool wanted(int32_t index, double value, bool opening);

 private:
  int32_t m_iIndex = -1;  // index of the value logged last; -1: none yet
  double m_value = 0.0;
};
