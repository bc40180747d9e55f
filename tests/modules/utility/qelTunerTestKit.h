#pragma once

// Tones for the tuner tests and a runner that feeds them in blocks of chosen lengths.

#include "qelUtilityTestKit.h"

#include <cmath>
#include <cstdint>
#include <vector>

// n samples of a sine of f Hz at the given rate, amplitude a.
template <typename T>
std::vector<T> qelTone(double f, double rate, size_t n, double a = 0.3) {
  std::vector<T> x(n);
  for (size_t i = 0; i < n; ++i) x[i] = static_cast<T>(a * std::sin(6.283185307179586 * f * static_cast<double>(i) / rate));
  return x;
}

// Runs x through rig's module in blocks of the given lengths (repeated), returns the output.
template <typename Rig, typename T>
std::vector<T> qelRunInBlocks(Rig& rig, const std::vector<T>& x, const std::vector<int32_t>& lengths) {
  std::vector<T> out;
  out.reserve(x.size());
  size_t at = 0;
  for (size_t k = 0; at < x.size(); ++k) {
    const size_t n = std::min(x.size() - at, static_cast<size_t>(lengths[k % lengths.size()]));
    const std::vector<T> y = rig.run1(std::vector<T>(x.begin() + static_cast<long>(at), x.begin() + static_cast<long>(at + n)));
    out.insert(out.end(), y.begin(), y.end());
    at += n;
  }
  return out;
}

// A reading that the module writes although it answers 0.
template <typename M>
float qelReading(M& module, int32_t code) {
  float v = -12345.0f;
  module.getFloat(code, &v);
  return v;
}
template <typename M>
int32_t qelIntReading(M& module, int32_t code) {
  int32_t v = -12345;
  module.getInt(code, &v);
  return v;
}

// The stored reference pitch as a value (the packed record leaves the double unaligned,
// so it is not bound to a reference).
inline double qelStoredReference(double v) { return v; }
