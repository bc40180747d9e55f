#pragma once

#include "app/host/qelFormatWrapper.h"

// The standalone host's wrapper: it names the host and ignores automation, since
// no other program drives the parameters.
class qelFormatWrapperLive : public qelFormatWrapper {
 public:
  void hostAutomateBool(int32_t, bool) override {}
  void hostAutomateInt(int32_t, int32_t, int32_t, int32_t) override {}
  void hostAutomateFloat(int32_t, float, float, float) override {}
  std::string getHostName() override { return "Live Host"; }
  void hostBeginGesture(int32_t) override {}
  void hostEndGesture(int32_t) override {}
};
