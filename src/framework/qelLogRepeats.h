#pragma once

// Keeps a run of like records out of the session log: records written one after the other
// from one place (file, line, level, thread and depth) whose texts differ only in their
// numbers are written once; the rest of the run is counted and ends in one row that says
// how many more there were and shows the last of them. A loop that logs every step, a
// scan over every bank number or a control that logs each move so takes two rows.
// A traced scope that writes nothing between its entry and its exit is its entry row
// alone, so a scope called again and again with nothing to say (a control's reset, a
// press) is such a run too.

#include "framework/qelLog.h"

#include <string>

class qelLogRepeats {
 public:
  // The rows to write for this record, in order: the end of the run it breaks, then its
  // own row; nothing while it continues the run.
  std::string take(const qelLogEntry& entry, const std::string& row);
  // The row that ends the open run (nothing when no record repeated), and no run after it.
  std::string flush();

  // A text with every word that holds a digit, a number with its point and exponent
  // included, as "#": records alike have equal shapes.
  static std::string shape(const std::string& message);
  // The text of the row that ends a run of count records like the first one.
  static std::string summary(int count, const std::string& lastMessage);

 private:
  std::string m_sKey;      // place and shape of the run's first record; empty: no run
  std::string m_sEntered;  // place of the scope entry taken last, when nothing came after it
  int m_iRepeats = 0;      // records taken since that first one
  std::string m_sLastRow;  // the last of them, as it was formatted
};
