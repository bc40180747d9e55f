#pragma once

// A stored level adjust in dB as the linear factor a module multiplies by: the value
// held to the controls' range of -32 to 32 dB, in the system's decibel, exactly 0 for
// the silence value; the stored value stays as it is.

#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "modules/qelHeldControl.h"

template <typename T>
T qelAdjustGain(float storedDb) {
  return qelHeldLevelGain<T>(storedDb, qelParamCode::kLevelAdjust);
}
