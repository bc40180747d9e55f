#pragma once

// A stored level adjust in dB as the linear factor a module multiplies by: the value
// made safe, in the system's decibel, exactly 0 for the silence value. A value so
// large that its factor would not be finite in the sample type acts as it would
// clamped to the controls' range of -32 to 32 dB; the stored value stays as it is.

#include "framework/qelNumeric.h"

#include <algorithm>
#include <cmath>

template <typename T>
T qelAdjustGain(float storedDb) {
  const float dB = qelSafeFloat(storedDb);
  const T factor = static_cast<T>(qelDbToLinear(dB));
  if (std::isfinite(factor)) return factor;
  return static_cast<T>(qelDbToLinear(std::clamp(dB, -32.0f, 32.0f)));
}
