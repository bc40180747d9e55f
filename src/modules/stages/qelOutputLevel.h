#pragma once

// The output level control of the maker models: a stored level in dB, made safe, relative
// to the model's level at which the output factor is 1. The control sets -32..32 dB, but
// the level is not held to that range: a model whose unity level lies above 32 dB (or a
// level written by automation or a preset beyond the knob) gets exactly its factor. The
// lowest float is silence (factor 0).

#include "framework/qelNumeric.h"

#include <cmath>

// The one guard: a stored level so far beyond any control (1e10 dB in a damaged preset)
// that its factor would overflow. The gain above unity is held at 360 dB, a factor of
// about 1.2e18, which still leaves a sample of up to 1e20 finite in single precision.
inline constexpr float QEL_OUTPUT_GAIN_CEILING_DB = 360.0f;

// The factor in the caller's precision: exp((level - unity) / 8.656).
template <typename T>
inline T qelOutputLevelFactor(float storedDb, float unityDb) {
  const T dB = static_cast<T>(qelSafeFloat(storedDb)) - static_cast<T>(unityDb);
  return qelDbGain(std::fmin(dB, static_cast<T>(QEL_OUTPUT_GAIN_CEILING_DB)));
}

// The same factor with the difference taken in single precision and converted by
// qelDbToLinear (0 when the difference is the lowest float).
inline double qelOutputLevelGain(float level, float unityDb) {
  const float dB = qelSafeFloat(level) - unityDb;
  return qelDbToLinear(std::fmin(dB, QEL_OUTPUT_GAIN_CEILING_DB));
}
