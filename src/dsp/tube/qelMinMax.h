#pragma once

// The larger and the smaller of two values, with the tube setup's rule for NaN:
// a NaN first operand yields the second.

template <typename T>
inline T qelMaxOf(T a, T b) {
  return a >= b ? a : b;
}

template <typename T>
inline T qelMinOf(T a, T b) {
  return b >= a ? a : b;
}
