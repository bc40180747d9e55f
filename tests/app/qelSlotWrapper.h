#pragma once

// The host's wrapper with one engine that the test owns in float slot 0.

#include "app/host/qelFormatWrapperLive.h"
#include "engine/II_miscNativeAccess.h"

class qelSlotWrapper : public qelFormatWrapperLive {
 public:
  explicit qelSlotWrapper(II_miscNativeAccess* e) : engine(e) { selectEngine(0, 0); }
  II_miscNativeAccess* engine;

 protected:
  II_miscNativeAccess* engineSlot(int32_t channel, int32_t precision) const override {
    return channel == 0 && precision == 0 ? engine : nullptr;
  }
};
