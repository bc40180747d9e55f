#pragma once

// Helpers shared by the convolver tests: per-precision tolerances, a direct convolution
// to compare against, and impulses quiet enough that loading uses them exactly as given.

#include "convolver/qelcFFTConvolver.h"

#include <cstdint>
#include <random>
#include <vector>

template <typename T, int P>
struct qelPrecision {
  using Sample = T;
  static constexpr int kFlag = P;
  // Absolute error allowed on outputs of order 0.1 after a few hundred partitions.
  static constexpr double kTolerance = sizeof(T) == 4 ? 2e-6 : 1e-13;
};

using qelPrecisions = ::testing::Types<qelPrecision<float, 0>, qelPrecision<double, 1>>;

inline std::vector<double> qelNoise(size_t n, uint32_t seed, double amplitude) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-amplitude, amplitude);
  std::vector<double> v(n);
  for (double& x : v) x = dist(rng);
  return v;
}

// y[n] = gain * sum_j h[j] x[n - delay - j]
inline std::vector<double> qelDirectConvolution(const std::vector<double>& x, const std::vector<double>& h,
                                                int64_t delay, double gain) {
  std::vector<double> y(x.size(), 0.0);
  for (size_t n = 0; n < x.size(); ++n) {
    long double acc = 0;
    for (size_t j = 0; j < h.size(); ++j) {
      const int64_t i = static_cast<int64_t>(n) - delay - static_cast<int64_t>(j);
      if (i >= 0) acc += static_cast<long double>(h[j]) * x[i];
    }
    y[n] = static_cast<double>(acc * gain);
  }
  return y;
}

// Prepares h (mono, never above the leading threshold, so used exactly as given) at
// equal file and processing rates.
template <typename Conv, typename T>
void qelPrepareQuiet(Conv& conv, const std::vector<double>& h, float rate) {
  std::vector<T> data(h.begin(), h.end());
  int32_t frames = static_cast<int32_t>(h.size());
  conv.prepareImpulse(data.data(), &frames, 1, rate, rate);
}
