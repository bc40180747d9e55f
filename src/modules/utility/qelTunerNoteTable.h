#pragma once

// The tuners' equal-tempered note table: note n lies n semitones above the A four
// octaves below the reference pitch (27.5 Hz for n = 0 at 440 Hz) and is named from its
// step and its group number n / 12, which advances at A ("A 0" ... "G# 7"). Both tuners
// build it when preparing and when the reference pitch is set; the six-string tuner
// adds one record, "-" at 0 Hz.

#include <algorithm>
#include <cmath>
#include <cstdint>

struct qelTunerNote {
  double frequency;  // Hz
  char name[8];      // NUL-terminated
};
static_assert(sizeof(qelTunerNote) == 16);

inline constexpr int32_t QEL_TUNER_NOTES = 96;

// The reference pitches the tuners accept (Hz); outside them the table cannot cover the
// pitches the tuners measure.
inline constexpr double QEL_TUNER_REFERENCE_MIN = 100.0;
inline constexpr double QEL_TUNER_REFERENCE_MAX = 1000.0;
inline constexpr double QEL_TUNER_REFERENCE_DEFAULT = 440.0;

// True when a reference pitch lies in the accepted range (false for NaN).
inline bool qelTunerReferenceUsable(double reference) {
  return reference >= QEL_TUNER_REFERENCE_MIN && reference <= QEL_TUNER_REFERENCE_MAX;
}

// Clears count records, then fills the first min(count, 96) from the reference pitch;
// a 97th record, when asked for, is "-" at 0 Hz.
void qelBuildTunerNotes(qelTunerNote* table, int32_t count, double reference);

// n clamped to the table's notes 0 .. 95.
inline int32_t qelClampTunerNote(int32_t n) { return n < 0 ? 0 : (n >= QEL_TUNER_NOTES ? QEL_TUNER_NOTES - 1 : n); }

// The deviation of f from target in cents, positive when f is higher; 0 when they are
// equal or either is not a pitch.
inline double qelTunerCents(double f, double target) {
  if (f == target || !(f > 0) || !(target > 0)) return 0;
  const double cents = 1200.0 * std::log(std::max(f, target) / std::min(f, target)) / std::log(2.0);
  return f < target ? -cents : cents;
}
