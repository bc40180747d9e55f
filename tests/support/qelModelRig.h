#pragma once

// A model class of either precision on a test engine: plays a one-channel signal through
// it in blocks of 128 and measures what comes out.

#include "framework/qelAlignedBuffer.h"
#include "support/qelTestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

template <typename T, int P, template <typename, int> class M>
struct qelModelRig {
  explicit qelModelRig(float rate = 44100.0f) {
    engine.sampleRate = rate;
    model = std::make_unique<M<T, P>>(engine);
    model->resetChannels();
  }
  auto& state() { return model->state(); }

  std::vector<T> play(const std::vector<double>& in) {
    std::vector<T> out(in.begin(), in.end());
    qelAlignedBuffer<T> block[1];
    block[0].allocate(128);
    for (size_t pos = 0; pos < out.size(); pos += 128) {
      const int32_t n = static_cast<int32_t>(std::min<size_t>(128, out.size() - pos));
      for (int32_t i = 0; i < n; ++i) block[0].pData[i] = out[pos + static_cast<size_t>(i)];
      model->process(block, n, 1);
      for (int32_t i = 0; i < n; ++i) out[pos + static_cast<size_t>(i)] = block[0].pData[i];
    }
    return out;
  }

  qelTestEngine engine;
  std::unique_ptr<M<T, P>> model;
};

// A getter's answer: handled, and what it wrote (before, when it wrote nothing).
template <typename R>
float qelGetFloat(R& r, int32_t code, float before = -99.0f) {
  float v = before;
  EXPECT_EQ(r.model->getFloat(code, &v), 1) << code;
  return v;
}

template <typename R>
bool qelGetBool(R& r, int32_t code) {
  bool on = false;
  EXPECT_EQ(r.model->getBool(code, &on), 1) << code;
  return on;
}

template <typename T>
double qelSignalRms(const std::vector<T>& v, size_t from = 0) {
  double s = 0;
  for (size_t i = from; i < v.size(); ++i) s += static_cast<double>(v[i]) * static_cast<double>(v[i]);
  return v.size() > from ? std::sqrt(s / static_cast<double>(v.size() - from)) : 0.0;
}

template <typename T>
double qelSignalPeak(const std::vector<T>& v) {
  double p = 0;
  for (const T& x : v) p = std::max(p, std::fabs(static_cast<double>(x)));
  return p;
}

// The share of a signal's energy above a corner (Hz), by a first-order split: a rough
// brightness measure, enough to tell a dark voicing from a bright one.
template <typename T>
double qelHighShare(const std::vector<T>& v, double corner, double rate) {
  const double a = std::exp(-6.283185307179586 * corner / rate);
  double low = 0, eHigh = 0, eAll = 0;
  for (const T& x : v) {
    low = (1.0 - a) * static_cast<double>(x) + a * low;
    const double high = static_cast<double>(x) - low;
    eHigh += high * high;
    eAll += static_cast<double>(x) * static_cast<double>(x);
  }
  return eAll > 0 ? eHigh / eAll : 0.0;
}
