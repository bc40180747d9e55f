#pragma once

// A utility module of either precision on a test engine, fed blocks of chosen
// channels, with its readings taken through the module's own getters.

#include "framework/qelAlignedBuffer.h"
#include "support/qelTestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

template <template <typename, int> class M, typename T, int P>
struct qelUtilityRig {
  explicit qelUtilityRig(float rate = 44100.0f) {
    engine.sampleRate = rate;
    module = std::make_unique<M<T, P>>(engine);
    module->resetChannels();
  }

  // One block of every given channel through the module, in place.
  std::vector<std::vector<T>> run(std::vector<std::vector<T>> channels) {
    const int32_t n = static_cast<int32_t>(channels[0].size());
    for (size_t c = 0; c < channels.size(); ++c) {
      m_block[c].grow(n);
      for (int32_t i = 0; i < n; ++i) m_block[c].pData[i] = channels[c][static_cast<size_t>(i)];
    }
    module->process(m_block, n, static_cast<int32_t>(channels.size()));
    for (size_t c = 0; c < channels.size(); ++c)
      for (int32_t i = 0; i < n; ++i) channels[c][static_cast<size_t>(i)] = m_block[c].pData[i];
    return channels;
  }
  // One channel, one block.
  std::vector<T> run1(const std::vector<T>& x) { return run({x})[0]; }

  // A float reading the module must answer.
  float read(int32_t code) {
    float v = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(module->getFloat(code, &v), 1) << "code " << code;
    return v;
  }

  qelTestEngine engine;
  std::unique_ptr<M<T, P>> module;

 private:
  qelAlignedBuffer<T> m_block[2];
};

// n samples of value v.
template <typename T>
std::vector<T> qelConstant(size_t n, double v) {
  return std::vector<T>(n, static_cast<T>(v));
}
