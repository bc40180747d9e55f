// The analysis window pair: Hann weights, reciprocals, the level gain and apply().

#include "dsp/analysis/qelAlignedBufferPair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

TEST(AlignedBufferPair, HannWindowOfTheTuners) {
  for (int32_t n : {8192, 16384}) {
    SCOPED_TRACE(n);
    const qelAlignedBufferPair<double> w(n, qelAlignedBufferPair<double>::kHann);
    EXPECT_EQ(w.length(), n);
    EXPECT_EQ(w.type(), 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w.window()) % 32, 0u);
    double sum = 0;
    for (int32_t i = 0; i < n; ++i) {
      // Dividing by n - 1 rather than n makes the window symmetric, so both end points are 0.
      const double expect = 0.5 - 0.5 * std::cos(6.283185307179586 * i / (n - 1));
      ASSERT_NEAR(w.window()[i], expect, 1e-15) << i;
      sum += w.window()[i];
    }
    // The end points weigh 0: their reciprocals are 1, the others 1 / w.
    EXPECT_EQ(w.window()[0], 0.0);
    EXPECT_EQ(w.reciprocal()[0], 1.0);
    EXPECT_EQ(w.reciprocal()[n - 1], 1.0);
    EXPECT_NEAR(w.reciprocal()[n / 3] * w.window()[n / 3], 1.0, 1e-12);
    // The gain undoes the mean weight: the weights sum to (n - 1) / 2, so n = 8192 gives 16384 /
    // 8191, about 2.0002.
    EXPECT_NEAR(w.gain(), n / sum, 1e-9);
    EXPECT_NEAR(w.gain(), 2.0, 1e-3);
  }
  // Type 7 is reported as type 0, with a gain of 1.
  const qelAlignedBufferPair<float> rect(4, 7);
  EXPECT_EQ(rect.type(), 0);
  EXPECT_EQ(rect.gain(), 1.0f);
}

TEST(AlignedBufferPair, ApplyReadsWithStepAndOffset) {
  const qelAlignedBufferPair<float> w(5, qelAlignedBufferPair<float>::kHann);
  const std::vector<float> src = {9, 1, 9, 2, 9, 3, 9, 4, 9, 5, 9, 6};
  std::vector<float> dst(6, -1.0f);
  // Step 2 and offset 1 pick src[1], src[3] and so on to src[9], the values 1 to 5, and skip the
  // 9s. The sixth output must keep its -1, since apply() writes no more than length() samples.
  EXPECT_EQ(w.apply(src.data(), dst.data(), 2, 1), 1);
  for (int32_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(dst[static_cast<size_t>(i)], static_cast<float>(i + 1) * w.window()[i]);
  EXPECT_EQ(dst[5], -1.0f);
  // In place, as the chromatic tuner windows its block.
  std::vector<float> x = {1, 1, 1, 1, 1};
  w.apply(x.data(), x.data(), 1, 0);
  EXPECT_FLOAT_EQ(x[2], 1.0f);
  EXPECT_FLOAT_EQ(x[0], 0.0f);
}
