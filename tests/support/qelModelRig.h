#pragma once

// A model class M of either precision on a test engine: its record, its codes read back
// and a DI played through it (one channel, blocks of 128).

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
    amp = std::make_unique<M<T, P>>(engine);
    amp->resetChannels();
  }
  auto& state() { return amp->state(); }

  float getF(int32_t code) {
    float v = -99.0f;
    EXPECT_EQ(amp->getFloat(code, &v), 1) << code;
    return v;
  }

  std::vector<T> play(const std::vector<double>& di) {
    std::vector<T> out(di.begin(), di.end());
    qelAlignedBuffer<T> block[1];
    block[0].allocate(128);
    for (size_t pos = 0; pos < out.size(); pos += 128) {
      const int32_t n = static_cast<int32_t>(std::min<size_t>(128, out.size() - pos));
      for (int32_t i = 0; i < n; ++i) block[0].pData[i] = out[pos + static_cast<size_t>(i)];
      amp->process(block, n, 1);
      for (int32_t i = 0; i < n; ++i) out[pos + static_cast<size_t>(i)] = block[0].pData[i];
    }
    return out;
  }

  qelTestEngine engine;
  std::unique_ptr<M<T, P>> amp;
};

template <typename T>
double qelModelRms(const std::vector<T>& v, size_t from = 0) {
  double s = 0;
  for (size_t i = from; i < v.size(); ++i) s += static_cast<double>(v[i]) * static_cast<double>(v[i]);
  return v.size() > from ? std::sqrt(s / static_cast<double>(v.size() - from)) : 0.0;
}

inline bool qelAllZero(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i] != 0) return false;
  return true;
}
