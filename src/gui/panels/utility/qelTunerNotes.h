#pragma once

// The tuners' note table has 96 notes (0 to 95); entry 96 is a placeholder without pitch.
// A note number stepped by a panel, or read from a module, is kept to the notes.

#include <algorithm>
#include <cstdint>

inline constexpr int32_t kTunerNoteCount = 96;

inline bool qelIsTunerNote(int32_t note) { return note >= 0 && note < kTunerNoteCount; }

// One step up or down from a stored number; a number outside the table comes back into it.
inline int32_t qelStepTunerNote(int32_t note, int32_t step) {
  const int64_t next = static_cast<int64_t>(std::clamp<int32_t>(note, 0, kTunerNoteCount - 1)) + step;
  return static_cast<int32_t>(std::clamp<int64_t>(next, 0, kTunerNoteCount - 1));
}
