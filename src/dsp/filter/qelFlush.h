#pragma once

// The flush rule of every per-sample history: tiny values become exactly 0
// before they are stored, so a decaying filter never runs on denormals.
// Single precision: biased exponent 0 (zero or subnormal).
// Double precision: biased exponent 0 or 1 (magnitude below 2^-1021).

#include <bit>
#include <cstdint>

// A test of the exponent bits in a general register, not a comparison of the value: off the
// recursive path of a filter (the branch is predicted), and off the floating-point ports,
// which a stage's many filters keep busy.
template <typename T>
inline T qelFlush(T y) {
  if constexpr (sizeof(T) == sizeof(float)) {
    if (__builtin_expect((std::bit_cast<uint32_t>(y) & 0x7F800000u) == 0, 0)) return T(0);
  } else {
    if (__builtin_expect((std::bit_cast<uint64_t>(y) & 0x7FE0000000000000ull) == 0, 0)) return T(0);
  }
  return y;
}
