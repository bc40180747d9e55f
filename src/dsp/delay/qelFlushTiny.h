#pragma once

// Keeps denormal values out of recirculating histories: a float whose biased exponent is 0,
// or a double whose biased exponent is 0 or 1 (magnitude below 2^-1021), becomes exactly 0.

#include <bit>
#include <cstdint>

inline float qelFlushTiny(float y) {
  return (std::bit_cast<uint32_t>(y) & 0x7f800000u) == 0 ? 0.0f : y;
}

inline double qelFlushTiny(double y) {
  return (std::bit_cast<uint64_t>(y) & 0x7fe0000000000000ull) == 0 ? 0.0 : y;
}
