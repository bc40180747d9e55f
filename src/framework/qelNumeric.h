#pragma once

// The numeric conventions every stored record, primitive and module shares:
// switch words, safe settings values, the system's decibel and parallel resistances.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

// A stored switch is on only when it holds exactly this value.
inline constexpr int32_t QEL_SWITCH_ON = 2006;
inline constexpr int32_t QEL_SWITCH_OFF = 0;

// The system's decibel: dB = 8.656 ln x, 8.656 dB per neper (twice 4.328), not the
// 20 / ln 10 = 8.6859 of the textbook decibel. Every level a record, preset or bank holds
// and every level a module works with was set on this scale, so it stays: 6 dB is a factor
// of exp(6 / 8.656) = 2.0000272 here, where 10^(6 / 20) = 1.9952623 gives 2.4e-3 less, and
// a level written by the other rule would sound that much quieter at every stage.
inline constexpr double QEL_DB_FACTOR = 4.328 * 2;
// The same factor as single precision keeps it (8.656f, a little above QEL_DB_FACTOR): a
// level goes back to a factor through this one, as it always has, and the sound is checked
// to the last bit.
inline constexpr float QEL_DB_FACTOR_SINGLE = static_cast<float>(QEL_DB_FACTOR);
// Decibel value of silence; converts back to exactly 0.
inline constexpr float QEL_DB_SILENCE = -FLT_MAX;

// A settings value made safe: denormals read as 0, infinities and NaN as 0.5.
inline float qelSafeFloat(float v) {
  if (v == 0.0f) return v;
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  if ((bits & 0x7f800000u) == 0) return 0.0f;
  if (!std::isfinite(v)) return 0.5f;
  return v;
}

inline bool qelIsOn(int32_t field) { return field == QEL_SWITCH_ON; }

inline int32_t qelSetOn(int32_t& field, bool on) {
  field = on ? QEL_SWITCH_ON : QEL_SWITCH_OFF;
  return field;
}

inline int32_t qelReadInt(int32_t field) { return field; }

inline int32_t qelSetInt(int32_t& field, int32_t value) {
  field = value;
  return field;
}

inline bool qelIntEquals(int32_t field, int32_t value) { return field == value; }

// A factor as a level in the system's decibel; silence for a factor not above 0.
inline double qelLinearToDb(float x) {
  if (x > 0.0f) return std::log(static_cast<double>(x)) * QEL_DB_FACTOR;
  return QEL_DB_SILENCE;
}

// A level in the system's decibel as its factor, exp(dB / 8.656); 0 for silence (and NaN).
inline double qelDbToLinear(float dB) {
  if (dB == QEL_DB_SILENCE || std::isnan(dB)) return 0.0;
  return std::exp(static_cast<double>(dB) / static_cast<double>(QEL_DB_FACTOR_SINGLE));
}

inline double qelLn(float x) { return std::log(static_cast<double>(x)); }

inline double qelParallel(float a, float b) {
  if (a > 0.0f && b > 0.0f) return 1.0 / (1.0 / static_cast<double>(a) + 1.0 / static_cast<double>(b));
  return 1.0;
}

// Two resistances in parallel in the caller's precision; 1 ohm when either is not above 0.
template <typename T>
inline T qelParallelOf(T a, T b) {
  if (a > T(0) && b > T(0)) return T(1) / (T(1) / a + T(1) / b);
  return T(1);
}

// A pot taper: knob position x (0..1) acts as base^(2 (1 - x)), written with one exponential.
template <typename T>
inline T qelPotTaper(T base, T x) {
  return std::exp(T(2) * std::log(base) * (T(1) - x));
}

// A stored dB level as a linear gain in the system's decibel, in the caller's precision.
template <typename T>
inline T qelDbGain(T dB) {
  return std::exp(dB / static_cast<T>(QEL_DB_FACTOR));
}
