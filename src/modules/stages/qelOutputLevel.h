#pragma once

// The output level control of the maker models: a stored level in dB, held to the range
// the control sets (the range its row describes, -32..32 dB; beyond it the range's end),
// relative to the model's level at which the output factor is 1. The lowest float is
// silence (factor 0). A model passes its row's range (qelcModelFrame::heldRows).

#include "framework/qelNumeric.h"
#include "modules/qelHeldControl.h"

#include <cmath>

// The factor in the caller's precision: exp((level - unity) / 8.656).
template <typename T>
inline T qelOutputLevelFactor(float storedDb, qelControlRange range, float unityDb) {
  const float level = qelHeldLevel(storedDb, range);
  if (level == QEL_DB_SILENCE) return T(0);
  return qelDbGain(static_cast<T>(level) - static_cast<T>(unityDb));
}

// The same factor with the difference taken in single precision and converted by
// qelDbToLinear.
inline double qelOutputLevelGain(float storedDb, qelControlRange range, float unityDb) {
  const float level = qelHeldLevel(storedDb, range);
  if (level == QEL_DB_SILENCE) return 0.0;
  return qelDbToLinear(level - unityDb);
}
