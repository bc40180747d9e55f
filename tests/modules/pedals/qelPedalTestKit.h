#pragma once

// Fixtures of the pedal and dynamics tests: both precisions, a module on a test engine,
// mono runs of a signal through process, and a sine a guitarist would play.

#include "framework/qelAlignedBuffer.h"
#include "support/qelSignalLevel.h"
#include "support/qelTestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

struct qelFloatPrecision {
  using T = float;
  static constexpr int P = 0;
};
struct qelDoublePrecision {
  using T = double;
  static constexpr int P = 1;
};
using qelBothPrecisions = ::testing::Types<qelFloatPrecision, qelDoublePrecision>;

// Runs a mono signal through a module in blocks of 128 and returns the output.
template <typename M, typename T>
std::vector<T> qelRunMono(M& module, const std::vector<T>& in, int32_t blockSize = 128) {
  std::vector<T> out(in.size());
  qelAlignedBuffer<T> b[1];
  b[0].allocate(blockSize);
  for (size_t at = 0; at < in.size(); at += static_cast<size_t>(blockSize)) {
    const auto n = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(blockSize), in.size() - at));
    for (int32_t i = 0; i < n; ++i) b[0].pData[i] = in[at + static_cast<size_t>(i)];
    module.process(b, n, 1);
    for (int32_t i = 0; i < n; ++i) out[at + static_cast<size_t>(i)] = b[0].pData[i];
  }
  return out;
}

template <typename T>
std::vector<T> qelSine(double hz, double amplitude, size_t frames, double rate = 44100.0) {
  std::vector<T> s(frames);
  for (size_t i = 0; i < frames; ++i)
    s[i] = static_cast<T>(amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
  return s;
}

template <typename T>
bool qelAllFinite(const std::vector<T>& v) {
  for (T x : v)
    if (!std::isfinite(x)) return false;
  return true;
}

// Level of one frequency in a signal (a single-bin DFT), as amplitude.
template <typename T>
double qelToneLevel(const std::vector<T>& v, double hz, size_t from, double rate = 44100.0) {
  double re = 0, im = 0;
  for (size_t i = from; i < v.size(); ++i) {
    const double a = 2.0 * M_PI * hz * static_cast<double>(i) / rate;
    re += static_cast<double>(v[i]) * std::cos(a);
    im += static_cast<double>(v[i]) * std::sin(a);
  }
  return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(v.size() - from);
}
