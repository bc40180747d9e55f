#pragma once

// The record a filter in a chain of several is designed from. A level beyond +-32 dB only
// comes from a stored block (no control sets it); several such filters in series at the
// filter's own cap would overflow the float engine, so it is designed at +-32 dB. The
// lowest float stays: it is the level of silence.

#include "dsp/filter/qelFilterSettings.h"
#include "framework/qelNumeric.h"

inline qelFilterSettings qelBoundedFilterRecord(qelFilterSettings s) {
  constexpr float kLevelLimitDb = 32.0f;
  if (s.level == QEL_DB_SILENCE) return s;
  if (s.level > kLevelLimitDb) s.level = kLevelLimitDb;
  if (s.level < -kLevelLimitDb) s.level = -kLevelLimitDb;
  return s;
}
