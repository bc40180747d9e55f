#pragma once

// The callbacks the engine makes into the host that created it: the host's name
// and the host automation of parameters. The standalone wrapper ignores automation.

#include <cstdint>
#include <string>

class qelHostCallback {
 public:
  virtual ~qelHostCallback() = default;
  virtual std::string getHostName() = 0;
  virtual void automationValueChanged(int32_t index, float value01) = 0;
  virtual void automationGestureBegin(int32_t index) = 0;
  virtual void automationGestureEnd(int32_t index) = 0;
  // A parameter moved by the user, in its own units with its range; the host scales.
  virtual void automateFloat(int32_t, float, float, float) {}
  virtual void automateInt(int32_t, int32_t, int32_t, int32_t) {}
  virtual void automateBool(int32_t, bool) {}
};
