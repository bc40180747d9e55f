#pragma once

// The rule every impulse loader applies to the samples it reads: a NaN or an infinity
// (only a float file can hold one) becomes silence. One such sample would otherwise make
// every output of the convolution non-finite from then on.

#include <cmath>

template <typename T>
inline T qelFiniteImpulseSample(T v) {
  return std::isfinite(v) ? v : T(0);
}
