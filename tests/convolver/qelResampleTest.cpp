/*
 * Feeds known signals through the resampler and checks the output count, the interpolation weights
 * and the buffer size, for float and double. Each object is built from a source and a target rate;
 * resample then replaces the samples in the buffer it is given and reports their number through
 * its last argument. Output i reads the input at i times source rate over target rate, so an
 * output that falls on an input sample takes its value.
 */
#include "convolver/qelResample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

template <typename T>
struct Resample : ::testing::Test {
  static constexpr double kTolerance = sizeof(T) == 4 ? 1e-6 : 1e-9;

  static qelAlignedBuffer<T> buffer(const std::vector<double>& v) {
    qelAlignedBuffer<T> b;
    b.allocate(static_cast<int32_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) b.pData[i] = static_cast<T>(v[i]);
    return b;
  }
};

// Declared without a body, so a sample type other than float and double fails to compile.
template <typename T>
struct Flag;
template <>
struct Flag<float> {
  static constexpr int P = 0;
};
template <>
struct Flag<double> {
  static constexpr int P = 1;
};

using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Resample, SampleTypes);

TYPED_TEST(Resample, LengthIsDecidedInSinglePrecision) {
  using T = TypeParam;
  struct Row {
    const char* name;
    float from, to;
    int32_t length, expected;
  };
  // Length times the rate ratio, fraction dropped: 1000 * 48000 / 44100 = 1088.4 gives 1088. For
  // 77729 the exact product is 84602.993, which single precision rounds up to 84603.
  const Row rows[] = {{"44.1 to 48 kHz", 44100.0f, 48000.0f, 1000, 1088},
                      {"48 to 44.1 kHz", 48000.0f, 44100.0f, 1000, 918},
                      {"one more than exact", 44100.0f, 48000.0f, 77729, 84603},
                      {"doubling four", 44100.0f, 88200.0f, 4, 8},
                      {"to one sample", 96000.0f, 44100.0f, 4, 1},
                      {"equal rates", 44100.0f, 44100.0f, 1234, 1234},
                      {"empty input", 44100.0f, 48000.0f, 0, 0},
                      {"ratio too small for any sample", 96000.0f, 8000.0f, 5, 0}};
  for (const Row& row : rows) {
    std::vector<double> v(static_cast<size_t>(row.length));
    for (size_t i = 0; i < v.size(); ++i) v[i] = std::sin(0.01 * static_cast<double>(i));
    qelAlignedBuffer<T> b = TestFixture::buffer(v);
    // Starts at an impossible count, so the rows that expect 0 also prove that the count is
    // written.
    int32_t n = -1;
    qelResample<T, Flag<T>::P>(row.from, row.to).resample(b, row.length, n);
    EXPECT_EQ(n, row.expected) << row.name;
    if (row.expected > 0) {
      EXPECT_EQ(b.pData[0], static_cast<T>(v[0])) << row.name << ": the first output is the first input";
    }
    EXPECT_GE(b.iLength, n) << row.name;
  }
}

TYPED_TEST(Resample, EqualRatesAndUnusableRatesLeaveSamplesAlone) {
  using T = TypeParam;
  const std::vector<double> v = {0.1, -0.2, 0.3, 0.4, -0.5};
  // After the equal rate come targets that give no usable ratio: zero, negative, infinite and not
  // a number. The five samples must come back unchanged for each.
  for (float to : {44100.0f, 0.0f, -48000.0f, INFINITY, NAN}) {
    qelAlignedBuffer<T> b = TestFixture::buffer(v);
    int32_t n = 0;
    qelResample<T, Flag<T>::P>(44100.0f, to).resample(b, 5, n);
    EXPECT_EQ(n, 5) << to;
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(b.pData[i], static_cast<T>(v[i])) << to;
  }
}

// Doubling the rate puts every odd output at f = 0.5, where the six taps weigh
// 3/256, -25/256, 75/128, 75/128, -25/256, 3/256.
TYPED_TEST(Resample, WeightsAtHalfway) {
  using T = TypeParam;
  std::vector<double> v(40, 0.0);
  v[20] = 1.0;
  qelAlignedBuffer<T> b = TestFixture::buffer(v);
  int32_t n = 0;
  qelResample<T, Flag<T>::P>(22050.0f, 44100.0f).resample(b, 40, n);
  ASSERT_EQ(n, 80);
  struct Row {
    int32_t output;
    double weight;
  };
  // Output 2i + 1 lies between inputs i and i + 1 and reads inputs i - 2 to i + 3. Output 35 reads
  // 15 to 20, so the impulse at 20 meets the last tap; output 33 reads 14 to 19 and misses it.
  const Row rows[] = {{35, 3.0 / 256}, {37, -25.0 / 256}, {39, 75.0 / 128}, {40, 1.0},
                      {41, 75.0 / 128}, {43, -25.0 / 256}, {45, 3.0 / 256}, {33, 0.0}, {47, 0.0}, {38, 0.0}};
  for (const Row& row : rows) EXPECT_NEAR(b.pData[row.output], row.weight, TestFixture::kTolerance) << row.output;
}

TYPED_TEST(Resample, ConstantsStayAndHalvingPicksEverySecondSample) {
  using T = TypeParam;
  std::vector<double> c(50, 0.25);
  qelAlignedBuffer<T> b = TestFixture::buffer(c);
  int32_t n = 0;
  qelResample<T, Flag<T>::P>(44100.0f, 48000.0f).resample(b, 50, n);
  // Covers the first and last outputs too, where the six taps reach past the input, so the
  // constant must hold there as well.
  for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(b.pData[i], 0.25, TestFixture::kTolerance) << i;

  std::vector<double> v(30);
  for (size_t i = 0; i < v.size(); ++i) v[i] = std::cos(0.3 * static_cast<double>(i));
  b = TestFixture::buffer(v);
  qelResample<T, Flag<T>::P>(88200.0f, 44100.0f).resample(b, 30, n);
  ASSERT_EQ(n, 15);
  for (int32_t i = 0; i < n; ++i) EXPECT_EQ(b.pData[i], static_cast<T>(v[2 * i])) << i;
}

TYPED_TEST(Resample, LinearRampIsReproducedAwayFromTheEnds) {
  using T = TypeParam;
  std::vector<double> v(100);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i);
  qelAlignedBuffer<T> b = TestFixture::buffer(v);
  int32_t n = 0;
  qelResample<T, Flag<T>::P>(44100.0f, 48000.0f).resample(b, 100, n);
  const float step = 1.0f / (48000.0f / 44100.0f);
  // The six taps stay inside the input here: output 89 lies at about 81.8 and reads up to input
  // 84.
  for (int32_t i = 10; i < 90; ++i) {
    const double x = static_cast<double>(static_cast<float>(i) * step);
    const double k = std::floor(x);
    // 24 * 0.04166666666 is 0.99999999984, so the expected slope between two samples falls short
    // of 1 by 1.6e-10.
    EXPECT_NEAR(b.pData[i], k + 24 * 0.04166666666 * (x - k), sizeof(T) == 4 ? 1e-5 : 1e-9) << i;
  }
}

TYPED_TEST(Resample, GrowsTheBufferOnlyForALongerResult) {
  using T = TypeParam;
  qelAlignedBuffer<T> b = TestFixture::buffer(std::vector<double>(100, 0.5));
  int32_t n = 0;
  qelResample<T, Flag<T>::P>(44100.0f, 48000.0f).resample(b, 100, n);
  EXPECT_EQ(n, 108);
  EXPECT_EQ(b.iLength, 108);
  // 108 * 44100 / 48000 = 99.2 gives 99 samples, and the buffer keeps its 108.
  qelResample<T, Flag<T>::P>(48000.0f, 44100.0f).resample(b, 108, n);
  EXPECT_EQ(n, 99);
  EXPECT_EQ(b.iLength, 108);
}

}  // namespace
