#pragma once

// The flush rule of every per-sample history: tiny values become exactly 0
// before they are stored, so a decaying filter never runs on denormals.
// Single precision: biased exponent 0 (zero or subnormal).
// Double precision: biased exponent 0 or 1 (magnitude below 2^-1021).

#include <cfloat>
#include <cmath>

// Two compares rather than fabs and one compare: shorter on the recursive path of a filter.
template <typename T>
inline T qelFlush(T y) {
  if constexpr (sizeof(T) == sizeof(float)) {
    return (y < FLT_MIN && y > -FLT_MIN) ? T(0) : y;
  } else {
    constexpr double kTiny = 2.0 * DBL_MIN;
    return (y < kTiny && y > -kTiny) ? T(0) : y;
  }
}
