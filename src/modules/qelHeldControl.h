#pragma once

// Stored controls as processing takes them. A record may hold anything (a damaged or
// hand-made preset, automation beyond a knob): a level, gain, threshold or ratio is read
// made safe (qelSafeFloat) and held to the range its control can set, so a stored value
// outside that range acts as the range's end. The record keeps what it holds; only what
// reaches the sound is held. A level in dB keeps one value beyond its range: the silence
// value (QEL_DB_SILENCE) stays silence.

#include "engine/qelStockParameterTable.h"
#include "framework/qelNumeric.h"

#include <algorithm>
#include <cstdint>

struct qelControlRange {
  float lo;
  float hi;
};

// The range of a stock code's control: the stock parameter table's minimum and maximum.
// A code the table leaves free (a module's own) has no range of its own there: its module
// names the range it sets.
inline qelControlRange qelControlRangeOf(int32_t code) {
  const qelStockParameterRange r = qelStockRangeOf(code);
  return {r.fMin, r.fMax};
}

// The same range in the form the record keeps it, times a factor (a record that keeps a
// knob a hundred times over, or in tenths).
inline qelControlRange qelScaledRange(qelControlRange r, float factor) { return {r.lo * factor, r.hi * factor}; }

// A filter's gain as the Tweak filter editor sets it: its slider reaches further than the
// knobs of the modules whose filters it edits.
inline constexpr qelControlRange kQelFilterEditorGainRange{-32.0f, 32.0f};

inline float qelHeldControl(float stored, qelControlRange r) { return std::clamp(qelSafeFloat(stored), r.lo, r.hi); }
inline float qelHeldControl(float stored, int32_t code) { return qelHeldControl(stored, qelControlRangeOf(code)); }

inline float qelHeldLevel(float storedDb, qelControlRange r) {
  const float v = qelSafeFloat(storedDb);
  return v == QEL_DB_SILENCE ? v : std::clamp(v, r.lo, r.hi);
}
inline float qelHeldLevel(float storedDb, int32_t code) { return qelHeldLevel(storedDb, qelControlRangeOf(code)); }

// A held level as the linear factor the sound is multiplied by, in the precision the caller
// takes it (most effects take it in single precision); 0 for silence.
template <typename T>
T qelHeldLevelGain(float storedDb, qelControlRange r) {
  return static_cast<T>(qelDbToLinear(qelHeldLevel(storedDb, r)));
}
template <typename T>
T qelHeldLevelGain(float storedDb, int32_t code) {
  return qelHeldLevelGain<T>(storedDb, qelControlRangeOf(code));
}
