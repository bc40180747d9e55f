#pragma once

// The record an equaliser band is designed from. A band level beyond +-32 dB only comes
// from a stored block (no control sets it); eight such bands in series at the filter's
// own cap would overflow the float engine, so it is designed at +-32 dB. The lowest
// float stays: it is the level of silence.

#include "dsp/filter/qelFilterSettings.h"
#include "framework/qelNumeric.h"

inline qelFilterSettings qelEqDesignRecord(qelFilterSettings s) {
  constexpr float kLevelLimitDb = 32.0f;
  if (s.level == QEL_DB_SILENCE) return s;
  if (s.level > kLevelLimitDb) s.level = kLevelLimitDb;
  if (s.level < -kLevelLimitDb) s.level = -kLevelLimitDb;
  return s;
}
