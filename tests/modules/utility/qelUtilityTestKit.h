#pragma once

// A utility module of either precision on a test engine, fed blocks of chosen
// channels, with its readings taken through the module's own getters.

#include "framework/qelAlignedBuffer.h"
#include "support/qelTestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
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

// Both engines for typed tests: TypeParam::Type and TypeParam::kP.
template <typename T, int P>
struct qelUtilityPrecision {
  using Type = T;
  static constexpr int kP = P;
};
using qelUtilityPrecisions = ::testing::Types<qelUtilityPrecision<float, 0>, qelUtilityPrecision<double, 1>>;

// Codes the module does not handle: refused both ways, the out-value and the record untouched.
template <typename M>
void qelExpectCodesRefused(M& module, std::initializer_list<int32_t> codes) {
  const std::vector<uint8_t> before = module.OnGetPreset();
  for (int32_t code : codes) {
    float v = 7.0f;
    EXPECT_EQ(module.setFloat(code, 1.0f), 0) << code;
    EXPECT_EQ(module.getFloat(code, &v), 0) << code;
    EXPECT_EQ(v, 7.0f) << code;
  }
  EXPECT_EQ(module.OnGetPreset(), before);
}

// What every "Tools" module answers about itself.
template <typename M>
void qelExpectToolIdentity(M& module, const char* name, int32_t chunkSize, int32_t channels) {
  EXPECT_STREQ(module.getTypeName(), name);
  EXPECT_EQ(module.getCategory(), 6);
  EXPECT_EQ(module.getChunkSize(), chunkSize);
  EXPECT_EQ(module.getDefaultChannels(), channels);
}
