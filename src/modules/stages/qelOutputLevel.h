#pragma once

// The output level of a model as a linear factor: the stored level in dB (made safe and
// held to the control's range of -32..32, so a preset value far outside it cannot make
// the output infinite) minus the level at which the model's factor is 1.

#include "framework/qelNumeric.h"

#include <cmath>

template <typename T>
inline T qelOutputLevelGain(float level, float unityDb) {
  const float v = std::fmin(std::fmax(qelSafeFloat(level), -32.0f), 32.0f);
  return qelDbGain(static_cast<T>(v) - static_cast<T>(unityDb));
}
