#pragma once

// The output level control of the maker models: a stored level in dB, made safe and
// held to -32..32, relative to the model's level at which the output factor is 1.

#include "framework/qelNumeric.h"

#include <cmath>

template <typename T>
inline T qelOutputLevelFactor(float storedDb, float unityDb) {
  const float v = std::fmin(std::fmax(qelSafeFloat(storedDb), -32.0f), 32.0f);
  return qelDbGain(static_cast<T>(v) - static_cast<T>(unityDb));
}
