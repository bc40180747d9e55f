// The block path: partitions, latency, mixing, reset and the channel-state rule.

#include <gtest/gtest.h>

#include "qelcFFTConvolverTestSupport.h"

#include <algorithm>
#include <cmath>

namespace {

template <typename Prec>
struct BlockPath : ::testing::Test {
  using T = typename Prec::Sample;
  static constexpr int P = Prec::kFlag;
  using Conv = qelcFFTConvolver<T, P, 9, 512>;
  static constexpr int32_t N = 512;
  // A block is half a transform: input is collected until 256 samples are there, and output
  // follows the input N = 512 samples later.
  static constexpr int32_t B = 256;

  // Runs x through the block path in calls of the given sizes (cycled), wet only.
  static std::vector<double> run(Conv& conv, const std::vector<double>& x, const std::vector<int32_t>& sizes,
                                 int32_t channels = 1) {
    std::vector<double> y(x.size());
    std::vector<T> a(x.size()), b(x.size());
    // Both channels get the same input, and b is filled even for a mono run. The convolver works
    // in place, so the result is read back from a, the first channel.
    for (size_t i = 0; i < x.size(); ++i) a[i] = b[i] = static_cast<T>(x[i]);
    size_t pos = 0;
    for (size_t call = 0; pos < x.size(); ++call) {
      // The last call is cut to what is left: sizes {1, 1, 1, 5000} over 6000 samples end with a
      // call of 994.
      const int32_t n = std::min<int32_t>(sizes[call % sizes.size()], static_cast<int32_t>(x.size() - pos));
      T* blocks[2] = {a.data() + pos, b.data() + pos};
      conv.processBlock(blocks, n, channels);
      pos += static_cast<size_t>(n);
    }
    for (size_t i = 0; i < x.size(); ++i) y[i] = static_cast<double>(a[i]);
    return y;
  }
};

TYPED_TEST_SUITE(BlockPath, qelPrecisions);

TYPED_TEST(BlockPath, PartitionCountCoversTheImpulse) {
  using T = typename TestFixture::T;
  struct Row {
    const char* name;
    int32_t length;
    int32_t partitions;
  };
  // The count is length / 256 rounded down, plus one: 255 gives 1, 256 already gives 2 and 2560
  // gives 11. An empty impulse still has one partition.
  const Row rows[] = {{"empty", 0, 1}, {"one sample", 1, 1}, {"block less one", 255, 1},
                      {"exactly one block", 256, 2}, {"one block and one", 257, 2}, {"ten blocks", 2560, 11}};
  for (const Row& row : rows) {
    typename TestFixture::Conv conv;
    std::vector<double> h(static_cast<size_t>(row.length), 0.001);
    qelPrepareQuiet<typename TestFixture::Conv, T>(conv, h, 44100.0f);
    EXPECT_EQ(conv.partitionCount(), row.partitions) << row.name;
  }
}

TYPED_TEST(BlockPath, PartitionHoldsScaledSamplesThenZeros) {
  using T = typename TestFixture::T;
  constexpr int32_t N = TestFixture::N, B = TestFixture::B;
  typename TestFixture::Conv conv;
  // Sample B (the first of partition 1) of value v at 22050 Hz: partition 1 is flat v / N.
  std::vector<double> h(B + 1, 0.0);
  // Index 256 is the first place in partition 1. The impulse gain is 22050 over the sample rate,
  // here 1, so each real bin holds 0.02 / 512 = 0.0000390625.
  h[B] = 0.02;
  qelPrepareQuiet<typename TestFixture::Conv, T>(conv, h, 22050.0f);
  ASSERT_EQ(conv.partitionCount(), 2);
  const T* slot = conv.impulseSpectrum(0, 1);
  // A slot holds the real parts at 0 to N / 2 and the imaginary parts after them. A lone sample at
  // the start of a block has the same real value in each bin and no imaginary part.
  for (int32_t k = 0; k <= N / 2; ++k) ASSERT_NEAR(slot[k], 0.02 / N, 1e-9) << k;
  for (int32_t k = N / 2 + 1; k < N; ++k) ASSERT_NEAR(slot[k], 0.0, 1e-9) << k;
  const T* first = conv.impulseSpectrum(0, 0);
  for (int32_t k = 0; k < N; ++k) ASSERT_EQ(first[k], T(0)) << k;
  // A mono impulse feeds both channels alike.
  for (int32_t k = 0; k < N; ++k) ASSERT_EQ(conv.impulseSpectrum(1, 1)[k], slot[k]);
}

// The block path against direct convolution: y[n] = (22050 / fs') sum h[j] x[n - N - j].
TYPED_TEST(BlockPath, MatchesDirectConvolutionForAnyCallSizes) {
  using T = typename TestFixture::T;
  constexpr int32_t N = TestFixture::N;
  struct Row {
    const char* name;
    int32_t taps;
    std::vector<int32_t> sizes;
  };
  // With 256 samples to a partition, the rows need 1, 3, 3 and 12 partitions. Call sizes below,
  // across and far above B check that the output does not depend on how the caller cuts the
  // stream.
  const Row rows[] = {{"short impulse, blocks of B", 100, {256}},
                      {"three partitions, odd calls", 700, {300, 1, 77, 512}},
                      {"exact multiple of B, single samples then large", 512, {1, 1, 1, 5000}},
                      {"long impulse, blocks of 64", 3000, {64}}};
  for (const Row& row : rows) {
    typename TestFixture::Conv conv;
    conv.setMix(10.0f);
    const std::vector<double> h = qelNoise(static_cast<size_t>(row.taps), 3, 0.02);
    qelPrepareQuiet<typename TestFixture::Conv, T>(conv, h, 44100.0f);
    const std::vector<double> x = qelNoise(6000, 5, 1.0);
    const std::vector<double> y = TestFixture::run(conv, x, row.sizes);
    // N is the delay, and 0.5 is the gain 22050 / 44100.
    const std::vector<double> expected = qelDirectConvolution(x, h, N, 0.5);
    for (size_t n = 0; n < x.size(); ++n) {
      // setMix(10) leaves a dry gain of -2^-26.
      const double dry = static_cast<double>(static_cast<float>(x[n])) * -1.4901161193847656e-08;
      // The mix runs in single precision in both precisions.
      const double mixRounding = std::abs(expected[n]) * 1.2e-7;
      ASSERT_NEAR(y[n], expected[n] + dry, TypeParam::kTolerance * 8 + mixRounding) << row.name << " sample " << n;
    }
  }
}

TYPED_TEST(BlockPath, ImpulseResponseStartsExactlyNSamplesLater) {
  using T = typename TestFixture::T;
  constexpr int32_t N = TestFixture::N;
  // Positions on both sides of a block edge: 255 ends the first block, 256 begins the second. The
  // latest response, at 700 + 512 = 1212, still falls inside the 2000 samples.
  for (int32_t at : {0, 1, 255, 256, 700}) {
    for (int32_t size : {1, 100, 256, 1000}) {
      typename TestFixture::Conv conv;
      conv.setMix(10.0f);
      std::vector<double> h(10, 0.0);
      h[0] = 0.02;
      qelPrepareQuiet<typename TestFixture::Conv, T>(conv, h, 22050.0f);
      std::vector<double> x(2000, 0.0);
      x[at] = 1.0;
      const std::vector<double> y = TestFixture::run(conv, x, {size});
      for (int32_t n = 0; n < 2000; ++n)
        ASSERT_NEAR(y[n], n == at + N ? 0.02 : 0.0, 1e-6) << "impulse at " << at << " calls of " << size << " n " << n;
    }
  }
}

TYPED_TEST(BlockPath, MixFollowsSetMix) {
  struct Row {
    float mix;
    float wet;
    float dry;
  };
  // Wet is mix / 10 and dry is one minus that, with no clamping: 12 gives 1.2 and -0.2. For 10,
  // 0.1f lies a little above 0.1 and ten times it is 1 + 2^-26, which leaves -2^-26 as the dry
  // gain.
  const Row rows[] = {{0.0f, 0.0f, 1.0f}, {5.0f, 0.5f, 0.5f}, {10.0f, 1.0f, -1.4901161193847656e-08f},
                      {12.0f, 1.2f, -0.2f}};
  for (const Row& row : rows) {
    typename TestFixture::Conv conv;
    conv.setMix(row.mix);
    EXPECT_FLOAT_EQ(conv.wet(), row.wet) << row.mix;
    EXPECT_FLOAT_EQ(conv.dry(), row.dry) << row.mix;
  }
  typename TestFixture::Conv conv;
  conv.setMix(10.0f);
  // EXPECT_FLOAT_EQ accepts a few neighbouring floats, so the tiny remainder is checked again for
  // exact equality.
  EXPECT_EQ(conv.dry(), -1.4901161193847656e-08f);
  EXPECT_NE(conv.dry(), 0.0f);
}

TYPED_TEST(BlockPath, WithoutImpulseOnlyTheDryPartComesOut) {
  using T = typename TestFixture::T;
  typename TestFixture::Conv conv;
  // A built object has wet and dry 0: silence, and no history is touched.
  const std::vector<double> x = qelNoise(1500, 9, 1.0);
  std::vector<double> y = TestFixture::run(conv, x, {300});
  for (double v : y) ASSERT_EQ(v, 0.0);
  // Wet becomes 0.5 too, but without an impulse it has nothing to add: what comes out is half the
  // input, multiplied in single precision.
  conv.setMix(5.0f);
  y = TestFixture::run(conv, x, {300});
  for (size_t n = 0; n < x.size(); ++n)
    ASSERT_EQ(y[n], static_cast<double>(static_cast<T>(static_cast<float>(x[n]) * 0.5f))) << n;
}

TYPED_TEST(BlockPath, ResetSilencesWhatRingsButKeepsLatency) {
  using T = typename TestFixture::T;
  constexpr int32_t N = TestFixture::N;
  typename TestFixture::Conv conv;
  conv.setMix(10.0f);
  const std::vector<double> h = qelNoise(2000, 4, 0.02);
  qelPrepareQuiet<typename TestFixture::Conv, T>(conv, h, 44100.0f);
  const std::vector<double> loud = qelNoise(3000, 6, 1.0);
  TestFixture::run(conv, loud, {300});
  // Ten calls of 300 leave 3000 - 11 * 256 = 184 samples waiting for the next block. The delay of
  // N rests on the two fills together, so reset has to keep both.
  const int32_t inFill = conv.inputFifoFill(0), outFill = conv.outputFifoFill(0);
  conv.reset();
  EXPECT_EQ(conv.inputFifoFill(0), inFill);
  EXPECT_EQ(conv.outputFifoFill(0), outFill);
  // 2000 / 256 rounded down, plus one: the impulse survives the reset.
  EXPECT_EQ(conv.partitionCount(), 8);
  // New input after the reset: the first N outputs carry nothing of the old signal.
  const std::vector<double> x = qelNoise(3000, 8, 1.0);
  const std::vector<double> y = TestFixture::run(conv, x, {300});
  for (int32_t n = 0; n < N; ++n) ASSERT_NEAR(y[n], 0.0, 1e-7) << n;
  // What follows is the new input alone, N samples late.
  const std::vector<double> expected = qelDirectConvolution(x, h, N, 0.5);
  for (size_t n = 0; n < x.size(); ++n) ASSERT_NEAR(y[n], expected[n], 1e-5) << n;
}

TYPED_TEST(BlockPath, ChannelStateRule) {
  using T = typename TestFixture::T;
  constexpr int32_t N = TestFixture::N;
  typename TestFixture::Conv conv;
  conv.setMix(10.0f);
  std::vector<double> h(10, 0.0);
  h[0] = 0.02;
  qelPrepareQuiet<typename TestFixture::Conv, T>(conv, h, 22050.0f);
  // State 0 means that no block has been processed yet; preparing an impulse does not change it.
  EXPECT_EQ(conv.channelState(), 0);
  // First mono call sets the FIFOs up for one channel.
  std::vector<double> x(300, 0.0);
  x[0] = 1.0;
  std::vector<double> y = TestFixture::run(conv, x, {300}, 1);
  EXPECT_EQ(conv.channelState(), 1);
  // Of the 300 samples one block of 256 was taken, which leaves 44 in and 724 out, together 768.
  EXPECT_EQ(conv.inputFifoFill(0) + conv.outputFifoFill(0), 3 * N / 2);
  // One to two channels: FIFOs set up again, the waiting input is lost.
  y = TestFixture::run(conv, std::vector<double>(1000, 0.0), {1000}, 2);
  EXPECT_EQ(conv.channelState(), 2);
  // The 1 fed in as x[0] would have come out at sample 512, which is 212 samples into this run;
  // silence shows that it went with the old FIFO content.
  for (double v : y) ASSERT_EQ(v, 0.0);
  EXPECT_EQ(conv.inputFifoFill(1) + conv.outputFifoFill(1), 3 * N / 2);
  // Two to one: the FIFOs keep their content, only the histories are cleared.
  const int32_t in0 = conv.inputFifoFill(0), out0 = conv.outputFifoFill(0);
  T sample = 0;
  T* blocks[1] = {&sample};
  // No samples are passed, so the fills could change only through the switch of the channel count
  // itself.
  conv.processBlock(blocks, 0, 1);
  EXPECT_EQ(conv.channelState(), 1);
  EXPECT_EQ(conv.inputFifoFill(0), in0);
  EXPECT_EQ(conv.outputFifoFill(0), out0);
}

TYPED_TEST(BlockPath, FifoFillsFollowTheBlockArithmetic) {
  using T = typename TestFixture::T;
  typename TestFixture::Conv conv;
  std::vector<double> h(10, 0.001);
  qelPrepareQuiet<typename TestFixture::Conv, T>(conv, h, 44100.0f);
  // Calls of 300 at N = 512: input fills 44, 88, 132, 176, 220, then 8 after two blocks.
  const int32_t expectedIn[] = {44, 88, 132, 176, 220, 8};
  std::vector<T> buf(300, T(0));
  T* blocks[1] = {buf.data()};
  for (int32_t fill : expectedIn) {
    // No mix was set, so wet and dry are 0, but the FIFOs move all the same.
    conv.processBlock(blocks, 300, 1);
    EXPECT_EQ(conv.inputFifoFill(0), fill);
    EXPECT_EQ(conv.outputFifoFill(0), 768 - fill);
  }
}

TYPED_TEST(BlockPath, HistoryIsARingOfSpectra) {
  using T = typename TestFixture::T;
  constexpr int32_t N = TestFixture::N, B = TestFixture::B;
  typename TestFixture::Conv conv;
  // 3 * 256 - 1 = 767 is the longest impulse with three partitions; 768 would need a fourth.
  std::vector<double> h(3 * B - 1, 0.001);
  qelPrepareQuiet<typename TestFixture::Conv, T>(conv, h, 44100.0f);
  ASSERT_EQ(conv.partitionCount(), 3);
  // Blocks whose first sample is 1, 2, 3, 4: the newest spectrum is age 0; the first is gone.
  std::vector<T> buf(B);
  for (int32_t b = 1; b <= 4; ++b) {
    std::fill(buf.begin(), buf.end(), T(0));
    buf[0] = static_cast<T>(b);
    // A full block per call pushes one spectrum at once. With three slots the fourth block takes
    // the place of the first, so ages 0, 1 and 2 hold 4, 3 and 2.
    conv.processChannel(buf.data(), B, 0, 1);
  }
  for (int32_t age = 0; age < 3; ++age) {
    const T* s = conv.inputSpectrum(0, age);
    const T first = static_cast<T>(4 - age);
    for (int32_t k = 0; k <= N / 2; ++k) ASSERT_EQ(s[k], first) << age << " " << k;
    for (int32_t k = N / 2 + 1; k < N; ++k) ASSERT_EQ(s[k], T(0)) << age << " " << k;
  }
  // Channel 1 was never pushed.
  for (int32_t age = 0; age < 3; ++age)
    for (int32_t k = 0; k < N; ++k) ASSERT_EQ(conv.inputSpectrum(1, age)[k], T(0));
}

TYPED_TEST(BlockPath, StereoChannelsConvolveIndependently) {
  using T = typename TestFixture::T;
  constexpr int32_t N = TestFixture::N;
  typename TestFixture::Conv conv;
  conv.setMix(10.0f);
  const std::vector<double> left = qelNoise(600, 21, 0.02), right = qelNoise(600, 22, 0.02);
  std::vector<T> data(2 * 600);
  for (size_t i = 0; i < 600; ++i) {
    data[2 * i] = static_cast<T>(left[i]);
    data[2 * i + 1] = static_cast<T>(right[i]);
  }
  // Counts frames, not values: data holds 1200 numbers, left at the even places and right at the
  // odd ones.
  int32_t frames = 600;
  conv.prepareImpulse(data.data(), &frames, 2, 44100.0f, 44100.0f);
  const std::vector<double> xl = qelNoise(2000, 23, 1.0), xr = qelNoise(2000, 24, 1.0);
  std::vector<T> a(xl.begin(), xl.end()), b(xr.begin(), xr.end());
  for (int32_t pos = 0; pos < 2000; pos += 250) {
    T* blocks[2] = {a.data() + pos, b.data() + pos};
    conv.processBlock(blocks, 250, 2);
  }
  // Inputs and impulses all come from different noise seeds, so a leak between the channels would
  // show as a difference from that channel's own convolution.
  const std::vector<double> el = qelDirectConvolution(xl, left, N, 0.5), er = qelDirectConvolution(xr, right, N, 0.5);
  for (size_t n = 0; n < 2000; ++n) {
    ASSERT_NEAR(a[n], el[n], 1e-5) << n;
    ASSERT_NEAR(b[n], er[n], 1e-5) << n;
  }
}

}  // namespace
