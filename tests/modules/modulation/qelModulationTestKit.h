#pragma once

// A modulation or delay module of either precision on a test engine, and the signals
// the tests play through it.

#include "support/qelTestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

template <template <typename, int> class M, typename T, int P>
struct qelModulationRig {
  explicit qelModulationRig(float rate = 44100.0f) {
    engine.sampleRate = rate;
    module = std::make_unique<M<T, P>>(engine);
    module->resetChannels();
  }

  float get(int32_t code) {
    float v = -999.0f;
    EXPECT_EQ(module->getFloat(code, &v), 1) << code;
    return v;
  }

  // Channels of equal length through the module in blocks of 128.
  std::vector<std::vector<T>> play(std::vector<std::vector<T>> in) {
    const auto channels = static_cast<int32_t>(in.size());
    qelAlignedBuffer<T> block[2];
    block[0].allocate(128);
    block[1].allocate(128);
    for (size_t pos = 0; pos < in[0].size(); pos += 128) {
      const auto n = static_cast<int32_t>(std::min<size_t>(128, in[0].size() - pos));
      for (int32_t c = 0; c < channels; ++c)
        for (int32_t i = 0; i < n; ++i) block[c].pData[i] = in[c][pos + static_cast<size_t>(i)];
      module->process(block, n, channels);
      for (int32_t c = 0; c < channels; ++c)
        for (int32_t i = 0; i < n; ++i) in[c][pos + static_cast<size_t>(i)] = block[c].pData[i];
    }
    return in;
  }
  std::vector<T> play(const std::vector<T>& mono) { return play(std::vector<std::vector<T>>{mono})[0]; }

  qelTestEngine engine;
  std::unique_ptr<M<T, P>> module;
};

// A guitar-like test tone: a decaying 196 Hz note with its overtones, repeated every 0.5 s.
template <typename T>
std::vector<T> qelModulationTone(size_t n, float rate) {
  std::vector<T> v(n);
  const size_t period = static_cast<size_t>(rate / 2.0f);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i % period) / static_cast<double>(rate);
    const double w = 2.0 * M_PI * 196.0 * t;
    v[i] = static_cast<T>(0.5 * std::exp(-3.0 * t) * (std::sin(w) + 0.5 * std::sin(2 * w) + 0.25 * std::sin(3 * w)));
  }
  return v;
}

// RMS of v over [from, to).
template <typename T>
double qelWindowRms(const std::vector<T>& v, size_t from, size_t to) {
  double s = 0;
  for (size_t i = from; i < to; ++i) s += static_cast<double>(v[i]) * static_cast<double>(v[i]);
  return to > from ? std::sqrt(s / static_cast<double>(to - from)) : 0.0;
}

template <typename T>
bool qelAllFinite(const std::vector<T>& v) {
  for (T x : v)
    if (!std::isfinite(x)) return false;
  return true;
}

// The read position of a prepared voice lies inside its ring: base + 2A + 1 <= L - 1.
template <typename V>
void qelExpectReadInsideRing(const V& voice) {
  double peak = 0;
  for (auto e : voice.m_lfo.table) peak = std::max(peak, static_cast<double>(e));
  EXPECT_GE(voice.m_fBaseDelay, 0.0f);
  for (auto e : voice.m_lfo.table) EXPECT_GE(static_cast<double>(e), -1e-6);
  EXPECT_LE(static_cast<double>(voice.m_fBaseDelay) + peak + 1.0, static_cast<double>(voice.m_iLength) - 1.0 + 1e-3);
}

// A tone played through a swept effect, as a guitarist would check it: the level stays
// within [lowest, highest] times the input's, the sweep shows as a level that moves by
// more than 10 % between 20 ms windows, and nothing is non-finite.
template <typename T>
void qelExpectSweepHeard(const std::vector<T>& x, const std::vector<T>& y, float rate, double lowest,
                         double highest) {
  ASSERT_TRUE(qelAllFinite(y));
  const double level = qelWindowRms(y, 0, y.size()) / qelWindowRms(x, 0, x.size());
  EXPECT_GT(level, lowest);
  EXPECT_LT(level, highest);
  double lo = 1e9, hi = 0;
  const auto w = static_cast<size_t>(rate * 0.02f);
  for (size_t from = 0; from + w <= x.size(); from += w) {
    const double ratio = qelWindowRms(y, from, from + w) / qelWindowRms(x, from, from + w);
    lo = std::min(lo, ratio);
    hi = std::max(hi, ratio);
  }
  EXPECT_GT(hi / lo, 1.1) << "the sweep is heard";
}
