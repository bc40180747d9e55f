/*
 * Checks how a raw impulse becomes the two channel buffers the convolver works from. Each case
 * feeds interleaved samples through run(), which calls condition() and returns the new length with
 * both channels as doubles. A sample above the leading threshold decides the path: with one, the
 * impulse is trimmed, converted in rate if long enough, and scaled to a fixed RMS; without one, it
 * passes through untouched. The cases cover the borders of these steps, such as values equal to a
 * threshold, silence, very short input and tiny results. They run in float and in double.
 */
#include "convolver/qelcImpulseConditioner.h"

#include <gtest/gtest.h>

#include "qelConvolverRecorders.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

template <typename T, int P>
struct Prec {
  using Sample = T;
  static constexpr int kFlag = P;
};

template <typename Prec>
struct Conditioning : ::testing::Test {
  using T = typename Prec::Sample;
  using C = qelcImpulseConditioner<T, Prec::kFlag>;
  static constexpr double kTolerance = sizeof(T) == 4 ? 1e-8 : 1e-15;

  // The length after conditioning and both channels, widened to double so that the checks are the
  // same for both precisions.
  struct Result {
    int32_t frames;
    std::vector<double> left, right;
  };

  static Result run(const std::vector<double>& interleaved, int32_t channels, float fileRate = 44100.0f,
                    float processingRate = 44100.0f) {
    std::vector<T> data(interleaved.begin(), interleaved.end());
    // Counts frames, not samples. condition() takes this as input and changes it to the resulting
    // length, which the copy loop below relies on.
    int32_t frames = static_cast<int32_t>(interleaved.size()) / channels;
    qelAlignedBuffer<T> x0, x1;
    C::condition(data.data(), frames, channels, fileRate, processingRate, x0, x1);
    Result r{frames, {}, {}};
    for (int32_t i = 0; i < frames; ++i) {
      r.left.push_back(static_cast<double>(x0.pData[i]));
      r.right.push_back(static_cast<double>(x1.pData[i]));
    }
    return r;
  }

  // Expects at least one value; an empty vector would give 0 / 0.
  static double rms(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x * x;
    return std::sqrt(s / static_cast<double>(v.size()));
  }
};

using Precisions = ::testing::Types<Prec<float, 0>, Prec<double, 1>>;
TYPED_TEST_SUITE(Conditioning, Precisions);

TYPED_TEST(Conditioning, LevelsAreTheSystemDecibel) {
  EXPECT_EQ(TestFixture::C::leadingThreshold(), 0.024801338f);
  EXPECT_EQ(TestFixture::C::trailingThreshold(), 1.5255457e-5f);
  EXPECT_EQ(TestFixture::C::rmsTarget(), 0.0017398195f);
}

// First sample above -32 dB at 100, last above -96 dB at 5099, equal rates.
TYPED_TEST(Conditioning, TrimExample) {
  qelLogRecorder log;
  std::vector<double> h(8000, 0.0);
  // 0.02 is far above the tail threshold but below the leading one, so these samples are cut: the
  // start is judged by the stricter level.
  for (int32_t i = 0; i < 100; ++i) h[i] = 0.02;    // below the leading threshold
  h[100] = 0.5;
  for (int32_t i = 101; i < 5100; ++i) h[i] = 0.001 * std::cos(0.1 * i);
  // The two tail values lie closely around the threshold of about 1.526e-5: 2e-5 is kept and
  // 1.5e-5 is cut. Samples 100 to 5099 remain, which is 5000.
  h[5099] = 2e-5;
  for (int32_t i = 5100; i < 8000; ++i) h[i] = 1.5e-5;  // below the tail threshold
  const auto r = TestFixture::run(h, 1);
  EXPECT_EQ(r.frames, 5000);
  EXPECT_EQ(log.count("Triming impulse file to 5000 samples"), 1);
  // Takes the gain from the loud first sample. The loop then shows that one factor applies to the
  // whole impulse and that mono input fills both channels alike.
  const double gain = r.left[0] / 0.5;
  for (int32_t i = 0; i < 5000; ++i) {
    ASSERT_NEAR(r.left[i], h[100 + i] * gain, 1e-6 * std::abs(h[100 + i] * gain) + 1e-12) << i;
    ASSERT_EQ(r.right[i], r.left[i]) << i;
  }
  EXPECT_NEAR(TestFixture::rms(r.left), 0.0017398195, 1e-9);
}

TYPED_TEST(Conditioning, ThresholdsAreStrict) {
  struct Row {
    const char* name;
    std::vector<double> samples;
    int32_t frames;       // after conditioning
    bool logged;
  };
  // Widening a float to double and converting it back to T is exact, so these rows lie precisely
  // on the thresholds.
  const double lead = static_cast<double>(TestFixture::C::leadingThreshold());
  const double tail = static_cast<double>(TestFixture::C::trailingThreshold());
  // Without a sample above the leading threshold nothing is cut or logged, so quiet rows keep
  // trailing zeros too. With one, the range runs from the first loud sample to the last above the
  // tail threshold: {0.01, 0.01, 0.5, 0.1, 0.1} keeps 3. Comparisons with NaN are false, so a NaN
  // cannot start the range.
  const Row rows[] = {
      {"all at the leading threshold", {lead, -lead, lead, 0.0, lead}, 5, false},
      {"quiet -40 dB impulse", {0.01, 0.005, -0.01, 0.002}, 4, false},
      {"one sample above", {0.0, 0.0, 0.03, 0.0, 0.0}, 1, true},
      {"tail sample equal to the threshold is cut", {0.5, 0.1, tail, 0.0}, 2, true},
      {"leading samples above the tail threshold are cut", {0.01, 0.01, 0.5, 0.1, 0.1}, 3, true},
      {"nothing cut is still logged", {0.5, 0.5, 0.5}, 3, true},
      {"a NaN never counts", {NAN, 0.0, 0.5, 0.1}, 2, true},
      {"no frames", {}, 0, false}};
  for (const Row& row : rows) {
    qelLogRecorder log;
    const auto r = TestFixture::run(row.samples, 1);
    EXPECT_EQ(r.frames, row.frames) << row.name;
    EXPECT_EQ(log.count("Triming impulse file to"), row.logged ? 1 : 0) << row.name;
  }
}

TYPED_TEST(Conditioning, QuietImpulseIsUsedExactlyAsRead) {
  const std::vector<double> h = {0.01, -0.02, 0.003, 0.0, 1e-30};
  // The rates differ, yet five frames come back: a quiet impulse skips the rate conversion as
  // well. The final 1e-30 shows that its tail is not trimmed.
  const auto r = TestFixture::run(h, 1, 48000.0f, 22050.0f);
  ASSERT_EQ(r.frames, 5);
  for (size_t i = 0; i < h.size(); ++i)
    EXPECT_EQ(r.left[i], static_cast<double>(static_cast<typename TestFixture::T>(h[i]))) << i;
}

TYPED_TEST(Conditioning, StereoSharesOneRangeAndNormalisesEachChannel) {
  // Left starts late and is 6 dB louder; right starts at 2 and rings longer.
  std::vector<double> left(20, 0.0), right(20, 0.0);
  left[5] = 0.8;
  left[6] = -0.4;
  right[2] = 0.4;
  right[3] = 0.2;
  right[14] = 0.001;
  std::vector<double> data;
  for (size_t i = 0; i < 20; ++i) {
    data.push_back(left[i]);
    data.push_back(right[i]);
  }
  const auto r = TestFixture::run(data, 2);
  // The range starts with the earliest loud sample of either channel and ends with the latest
  // tail: right gives both, at 2 and 14. Separate ranges would shift the channels against each
  // other.
  ASSERT_EQ(r.frames, 13);  // 2 .. 14
  EXPECT_EQ(r.left[0], 0.0);
  EXPECT_NEAR(TestFixture::rms(r.left), 0.0017398195, 1e-9);
  EXPECT_NEAR(TestFixture::rms(r.right), 0.0017398195, 1e-9);
  // Indices 3 and 4 are the original samples 5 and 6, so 0.8 / -0.4 = -2 survives the scaling.
  EXPECT_NEAR(r.left[3] / r.left[4], -2.0, 1e-6);
}

TYPED_TEST(Conditioning, SilentChannelStaysSilent) {
  std::vector<double> data;
  for (int32_t i = 0; i < 10; ++i) {
    data.push_back(i == 1 ? 0.5 : 0.01);
    data.push_back(0.0);
  }
  const auto r = TestFixture::run(data, 2);
  ASSERT_EQ(r.frames, 9);
  // The silent channel has an RMS of 0. Dividing by it would give NaN, which fails this
  // comparison.
  for (double v : r.right) EXPECT_EQ(v, 0.0);
  EXPECT_NEAR(TestFixture::rms(r.left), 0.0017398195, 1e-9);
}

TYPED_TEST(Conditioning, ShortImpulsesAreNotResampled) {
  struct Row {
    int32_t loud;       // samples above the leading threshold
    int32_t frames;     // after conditioning, 44.1 to 88.2 kHz
  };
  // Up to three frames the rate conversion is left out although the rate doubles. Four frames are
  // converted and become eight. The RMS target holds on both paths.
  for (const Row row : {Row{1, 1}, Row{2, 2}, Row{3, 3}, Row{4, 8}}) {
    std::vector<double> h(static_cast<size_t>(row.loud), 0.5);
    const auto r = TestFixture::run(h, 1, 44100.0f, 88200.0f);
    EXPECT_EQ(r.frames, row.frames) << row.loud;
    EXPECT_NEAR(TestFixture::rms(r.left), 0.0017398195, 1e-9) << row.loud;
  }
}

TYPED_TEST(Conditioning, FlushesTinyValuesAfterNormalising) {
  using T = typename TestFixture::T;
  // Two loud samples set the gain; the tiny ones between them are scaled by it, then flushed.
  const double g = 0.0017398195 / std::sqrt(2.0 / 5.0);
  std::vector<double> h = {1.0, 0, 0, 0, 1.0};
  const bool single = sizeof(T) == 4;
  // Dividing by g cancels the later scaling, so each value lands where intended. For float the
  // limit is about 1.18e-38, between 1e-39 and 2e-38. For double it is 2^-1021, about 4.45e-308,
  // between 3e-308 and 5e-308.
  h[1] = (single ? 1e-39 : 3e-308) / g;   // becomes subnormal (float) or below 2^-1021 (double)
  h[2] = (single ? 2e-38 : 5e-308) / g;   // stays
  h[3] = (single ? -1e-45 : -1e-320) / g;  // a negative tiny value becomes +0
  const auto r = TestFixture::run(h, 1);
  ASSERT_EQ(r.frames, 5);
  EXPECT_EQ(r.left[1], 0.0);
  EXPECT_NE(r.left[2], 0.0);
  EXPECT_EQ(r.left[3], 0.0);
  // -0.0 equals 0.0 in the check above, so the sign needs a test of its own.
  EXPECT_FALSE(std::signbit(r.left[3]));
  EXPECT_NEAR(r.left[0], g, 1e-6 * g);
}

// 8 kHz to 384 kHz multiplies the length by 48: the result is capped, its head kept.
TYPED_TEST(Conditioning, ResampledLengthIsCapped) {
  std::vector<double> h(100000);
  // The cosine starts at 0.5, so the impulse counts as loud from its first sample and is really
  // resampled.
  for (size_t i = 0; i < h.size(); ++i) h[i] = 0.5 * std::cos(0.001 * static_cast<double>(i));
  const auto r = TestFixture::run(h, 1, 8000.0f, 384000.0f);
  EXPECT_LE(r.frames, TestFixture::C::kMaxLength);
  // The result may fall slightly short of the cap, but by less than 100 frames. This rules out an
  // impulse that was dropped or cut far too early.
  EXPECT_GT(r.frames, TestFixture::C::kMaxLength - 100);
}

}  // namespace
