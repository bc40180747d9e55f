#pragma once

// Stored controls as processing takes them. A record may hold anything (a damaged or
// hand-made preset, automation beyond a knob): a level, gain, threshold or ratio is read
// made safe (qelSafeFloat) and held to the range its control can set, so a stored value
// outside that range acts as the range's end. The record keeps what it holds; only what
// reaches the sound is held. A level in dB keeps one value beyond its range: the silence
// value (QEL_DB_SILENCE) stays silence.
//
// A knob's range is written once, where the knob is described: its row in the module's
// table (the stock table's range for a stock code unless the row keeps its own, the row's
// own for a code of the module's). A model on the frame holds by code through its rows
// (qelcModelFrame: heldControl, heldLevel, heldLevelGain). A code nothing describes has no
// range to hold to: that is a fault in the module, thrown (std::out_of_range, naming the
// code), so the first test that reaches it fails instead of the knob being stuck.

#include "framework/qelNumeric.h"
#include "modules/qelParamTable.h"

#include <algorithm>
#include <cstdint>
#include <span>

struct qelControlRange {
  float lo;
  float hi;
};

// The range of a stock code's control: the stock parameter table's minimum and maximum.
// Throws for a code the table leaves free (a module's own): its row names its range.
qelControlRange qelControlRangeOf(int32_t code);
// The range of code as the rows describe it; throws when no row holds the code, or when
// its row is of a free code and gives no range. owner
// (the module's type) names the module in the message.
qelControlRange qelControlRangeOf(std::span<const qelParamRow> rows, int32_t code, const char* owner);

// The same range in the form the record keeps it, times a factor (a record that keeps a
// knob a hundred times over, or in tenths).
inline qelControlRange qelScaledRange(qelControlRange r, float factor) { return {r.lo * factor, r.hi * factor}; }

// A filter's gain or level as the Tweak filter editor sets it (its band gain and overall
// gain sliders): they reach further than the knobs of the modules whose filters it edits,
// and a filter field no knob has takes this range alone.
inline constexpr qelControlRange kQelFilterEditorGainRange{-32.0f, 32.0f};
// The same editor's frequency and Q sliders: what a filter record no knob describes is held
// to (qelHeldRecords.h).
inline constexpr qelControlRange kQelFilterEditorFrequencyRange{1.0f, 20000.0f};  // Hz
inline constexpr qelControlRange kQelFilterEditorQRange{0.1f, 10.0f};

// The one hold of a stored value, which every other hold (a level's, a row's in the view, a
// filter or tube record's) comes down to: the value read as processing reads it (qelSafeFloat:
// a denormal is 0, a value that is no number or infinite is 0.5), then held to r. So a value
// that is no number plays as 0.5 would where that lies in the range, else as the nearer end.
inline float qelHeldControl(float stored, qelControlRange r) { return std::clamp(qelSafeFloat(stored), r.lo, r.hi); }
inline float qelHeldControl(float stored, int32_t code) { return qelHeldControl(stored, qelControlRangeOf(code)); }

inline float qelHeldLevel(float storedDb, qelControlRange r) {
  return qelSafeFloat(storedDb) == QEL_DB_SILENCE ? QEL_DB_SILENCE : qelHeldControl(storedDb, r);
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
