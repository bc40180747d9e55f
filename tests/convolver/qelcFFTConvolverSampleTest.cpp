// The per-sample path: enable switch, fade-in, latency and reset.

#include <gtest/gtest.h>

#include "qelcFFTConvolverTestSupport.h"

namespace {

template <typename Prec>
struct SamplePath : ::testing::Test {
  using T = typename Prec::Sample;
  using Conv = qelcFFTConvolver<T, Prec::kFlag, 9, 512>;
  static constexpr int32_t N = 512;
  static constexpr int32_t B = 256;

  // Prepares h at 22050 Hz, where the rate factor 22050 / fs is 1, so impulse values reach the
  // output unscaled at full mix.
  static void load(Conv& conv, const std::vector<double>& h) {
    qelPrepareQuiet<Conv, T>(conv, h, 22050.0f);
    // The FIFOs are set up by the first load; an in-memory impulse has to do it through a block.
    T none = 0;
    T* blocks[2] = {&none, &none};
    // A block of no samples in two channels sets up the FIFOs without putting audio into them.
    conv.processBlock(blocks, 0, 2);
  }
};

TYPED_TEST_SUITE(SamplePath, qelPrecisions);

TYPED_TEST(SamplePath, DisabledOrUnloadedReturnsZeroAndChangesNothing) {
  using T = typename TestFixture::T;
  typename TestFixture::Conv conv;
  conv.setMix(10.0f);
  conv.setEnabled(true);
  // Enabled but without an impulse: the call must leave position and fade alone, or the fade-in
  // would be partly used up before the first load.
  EXPECT_EQ(conv.processSample(T(1), 0, 2), T(0));  // nothing loaded
  EXPECT_EQ(conv.samplePosition(0), 0);
  EXPECT_EQ(conv.fadeGain(0), T(0));
  TestFixture::load(conv, {0.02});
  conv.setEnabled(false);
  // The opposite case, loaded but switched off.
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(conv.processSample(T(1), 0, 2), T(0));
  EXPECT_EQ(conv.samplePosition(0), 0);
  EXPECT_EQ(conv.fadeGain(0), T(0));
}

TYPED_TEST(SamplePath, FadeInRamp) {
  using T = typename TestFixture::T;
  typename TestFixture::Conv conv;
  TestFixture::load(conv, {0.02});
  conv.setEnabled(true);
  conv.processSample(T(1), 0, 2);
  EXPECT_EQ(conv.fadeGain(0), static_cast<T>(0.001));
  conv.processSample(T(1), 0, 2);
  // The gain is stored in T, but the step is added in double and then rounded. The expected value
  // repeats exactly this order, which matters for float.
  EXPECT_EQ(conv.fadeGain(0), static_cast<T>(static_cast<double>(static_cast<T>(0.001)) + 0.001));
  // Two calls have been made already, so counting from 3 brings the total to 1000.
  for (int32_t call = 3; call <= 1000; ++call) conv.processSample(T(1), 0, 2);
  // The ramp is limited at the start of a call, once the stored gain has passed 1, so it
  // overshoots briefly. In double, 1000 steps end just above 1 and call 1001 sets 1. In float they
  // end just below, call 1001 climbs to 1.00099 and call 1002 sets 1.
  if constexpr (sizeof(T) == 8) {
    EXPECT_EQ(conv.fadeGain(0), 1.0000000000000007);
    conv.processSample(T(1), 0, 2);
    EXPECT_EQ(conv.fadeGain(0), 1.0);
  } else {
    EXPECT_FLOAT_EQ(conv.fadeGain(0), 0.99999070f);
    conv.processSample(T(1), 0, 2);
    EXPECT_FLOAT_EQ(conv.fadeGain(0), 1.0009907f);
    conv.processSample(T(1), 0, 2);
    EXPECT_EQ(conv.fadeGain(0), 1.0f);
  }
  EXPECT_EQ(conv.fadeGain(1), T(0)) << "channel 1 has its own ramp";
}

// The response to a sample at call t begins at call t + 3N/2.
TYPED_TEST(SamplePath, LatencyIsThreeHalvesN) {
  using T = typename TestFixture::T;
  constexpr int32_t N = TestFixture::N;
  // All three calls come after the fade-in, which ends by call 1002, so the gain is 1. They fall
  // on positions 220, 164 and 255 of a 256-sample block; the last is its final slot. The delay
  // must not depend on the position.
  for (int32_t at : {1500, 1700, 1791}) {
    typename TestFixture::Conv conv;
    conv.setMix(10.0f);
    TestFixture::load(conv, {0.02, 0.0, -0.01});
    conv.setEnabled(true);
    std::vector<double> y;
    for (int32_t t = 0; t < 4000; ++t) {
      y.push_back(static_cast<double>(conv.processSample(t == at ? T(1) : T(0), 0, 1)));
    }
    for (int32_t t = 0; t < 4000; ++t) {
      // The impulse has values at 0 and 2. An input at 1500 therefore answers with 0.02 at call
      // 2268 and -0.01 at 2270.
      double expected = 0.0;
      if (t == at + 3 * N / 2) expected = 0.02;
      if (t == at + 3 * N / 2 + 2) expected = -0.01;
      ASSERT_NEAR(y[t], expected, 1e-6) << "input at " << at << " call " << t;
    }
  }
}

TYPED_TEST(SamplePath, ChannelsKeepTheirOwnBlocks) {
  using T = typename TestFixture::T;
  constexpr int32_t B = TestFixture::B;
  typename TestFixture::Conv conv;
  TestFixture::load(conv, {0.02});
  conv.setEnabled(true);
  for (int32_t i = 0; i < 10; ++i) conv.processSample(T(1), 1, 2);
  EXPECT_EQ(conv.samplePosition(0), 0);
  EXPECT_EQ(conv.samplePosition(1), 10);
  // A whole block of 256 calls brings channel 0 back to position 0, while channel 1 keeps its 10
  // samples.
  for (int32_t i = 0; i < B; ++i) conv.processSample(T(1), 0, 2);
  EXPECT_EQ(conv.samplePosition(0), 0);
  EXPECT_EQ(conv.samplePosition(1), 10);
}

TYPED_TEST(SamplePath, ResetKeepsPositionAndRestartsTheFade) {
  using T = typename TestFixture::T;
  constexpr int32_t N = TestFixture::N;
  typename TestFixture::Conv conv;
  conv.setMix(10.0f);
  TestFixture::load(conv, qelNoise(300, 1, 0.02));
  conv.setEnabled(true);
  // Fills the history of both partitions with a constant and stops inside a block, at 3000 - 11 *
  // 256 = 184. A reset that cleared the position would therefore be noticed.
  for (int32_t i = 0; i < 3000; ++i) conv.processSample(T(1), 0, 2);
  const int32_t pos = conv.samplePosition(0);
  conv.reset();
  EXPECT_EQ(conv.samplePosition(0), pos);
  // The fade starts again from 0 and could hide leftovers at first. The 1536 silent calls below
  // run past its 1000 steps, so the later ones are heard at full gain.
  EXPECT_EQ(conv.fadeGain(0), T(0));
  // Silence in, silence out: nothing of the earlier signal rings on.
  for (int32_t i = 0; i < 3 * N; ++i) ASSERT_NEAR(conv.processSample(T(0), 0, 2), 0.0, 1e-7) << i;
}

}  // namespace
