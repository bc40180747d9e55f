#include "framework/qelcHalfbandFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

template <typename T, int P, int TolExp>
struct Precision {
  using Sample = T;
  static constexpr int kP = P;
  static double tolerance() { return std::pow(10.0, TolExp); }
};
using FloatP = Precision<float, 0, -5>;
using DoubleP = Precision<double, 1, -12>;

template <typename Prec>
class HalfbandTest : public ::testing::Test {
 protected:
  using T = typename Prec::Sample;
  using Filter = qelcHalfbandFilter<T, Prec::kP>;

  static std::vector<T> coefficients(const qelcAllpassChain<T, Prec::kP>* chain) {
    std::vector<T> c;
    for (int32_t i = 0; i < chain->count(); ++i) c.push_back(chain->section(i).a);
    return c;
  }

  // Steady-state amplitude at a frequency given as a fraction of the sample rate,
  // by correlation over whole cycles after the filter has settled.
  static double gainAt(Filter& f, double fraction) {
    const int settle = 4096;
    const int n = 8000;
    double s = 0.0;
    double c = 0.0;
    for (int i = 0; i < settle + n; ++i) {
      const double phase = 2.0 * std::numbers::pi * fraction * i;
      const double y = static_cast<double>(f.processSample(static_cast<T>(std::sin(phase)), 0));
      if (i < settle) continue;
      s += y * std::sin(phase);
      c += y * std::cos(phase);
    }
    return 2.0 * std::hypot(s, c) / n;
  }
};
using Precisions = ::testing::Types<FloatP, DoubleP>;
TYPED_TEST_SUITE(HalfbandTest, Precisions);

struct CoefficientCase {
  const char* name;
  int32_t order;
  bool steep;
  std::vector<double> a;
  std::vector<double> b;
};

const std::vector<CoefficientCase>& coefficientCases() {
  static const std::vector<CoefficientCase> cases = {
      {"normal4", 4, false, {0.07986642623635751, 0.5453536510711322}, {0.28382934487410993, 0.8344118914807379}},
      {"normal6",
       6,
       false,
       {0.06029739095712437, 0.4125907203610563, 0.7727156537429234},
       {0.21597144456092948, 0.6043586264658363, 0.9238861386532906}},
      {"normal10",
       10,
       false,
       {0.02366831419883467, 0.18989476227180174, 0.43157318062118555, 0.6632020224193995, 0.860015542499582},
       {0.09056555904993387, 0.3078575723749043, 0.5516782402507934, 0.7652146863779808, 0.9524772837866754}},
      {"steep8",
       8,
       true,
       {0.07711507983241622, 0.4820706250610472, 0.7968204713315797, 0.9412514277740471},
       {0.2659685265210946, 0.6651041532634957, 0.8841015085506159, 0.9820054141886075}},
      {"steep12",
       12,
       true,
       {0.036681502163648017, 0.2746317593794541, 0.5610989697879195, 0.769741833862266, 0.8922608180038789,
        0.962094548378084},
       {0.13654762463195771, 0.42313861743656667, 0.6775400499741616, 0.839889624849638, 0.9315419599631839,
        0.9878163707328971}},
      // Orders without a row, and the normal order 12, get the order-2 pair.
      {"steep3", 3, true, {0.23647102099689224}, {0.7145421497126001}},
      {"normal14", 14, false, {0.23647102099689224}, {0.7145421497126001}},
      {"normal12", 12, false, {0.23647102099689224}, {0.7145421497126001}},
      {"normal2", 2, false, {0.23647102099689224}, {0.7145421497126001}},
  };
  return cases;
}

TYPED_TEST(HalfbandTest, CreateTakesTheTableRow) {
  using T = typename TypeParam::Sample;
  for (const CoefficientCase& c : coefficientCases()) {
    typename TestFixture::Filter f;
    f.create(c.order, c.steep);
    const std::vector<T> a = TestFixture::coefficients(f.chainA());
    const std::vector<T> b = TestFixture::coefficients(f.chainB());
    ASSERT_EQ(a.size(), c.a.size()) << c.name;
    ASSERT_EQ(b.size(), c.b.size()) << c.name;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i], static_cast<T>(c.a[i])) << c.name << " A" << i;
      EXPECT_EQ(b[i], static_cast<T>(c.b[i])) << c.name << " B" << i;
    }
    // Merged, the values of a row rise and alternate A, B, A, B, ...
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_LT(a[i], b[i]) << c.name;
      if (i + 1 < a.size()) {
        EXPECT_LT(b[i], a[i + 1]) << c.name;
      }
    }
  }
}

TYPED_TEST(HalfbandTest, UnityAtDcAndChannelsApart) {
  using T = typename TypeParam::Sample;
  typename TestFixture::Filter f;
  f.create(4, false);
  T y0 = 0;
  for (int i = 0; i < 2000; ++i) {
    y0 = f.processSample(T(1), 0);
    EXPECT_EQ(f.processSample(T(0), 1), T(0));
  }
  EXPECT_NEAR(static_cast<double>(y0), 1.0, TypeParam::tolerance());
}

TYPED_TEST(HalfbandTest, PassesLowAndStopsHighFrequencies) {
  typename TestFixture::Filter f;
  f.create(4, false);
  EXPECT_NEAR(TestFixture::gainAt(f, 0.05), 1.0, 0.01);
  f.create(4, false);
  EXPECT_NEAR(TestFixture::gainAt(f, 0.25), std::sqrt(0.5), 0.01);  // half band: -3 dB
  f.create(4, false);
  EXPECT_LT(TestFixture::gainAt(f, 0.45), 0.02);
}

TYPED_TEST(HalfbandTest, ChainTailFlushesInsteadOfLingering) {
  using T = typename TypeParam::Sample;
  // Below this a section output is flushed: denormals in float, also the lowest binade in double.
  const T smallestKept = sizeof(T) == sizeof(float) ? std::numeric_limits<T>::min() : 2 * std::numeric_limits<T>::min();
  const T coefficients[2] = {T(0.28382934487410993), T(0.8344118914807379)};
  for (int channel : {0, 1}) {
    qelcAllpassChain<T, TypeParam::kP> chain(coefficients, 2);
    T y = chain.processSample(T(1), channel);
    int zerosInARow = 0;
    for (int i = 0; i < 200000 && zerosInARow < 64; ++i) {
      y = chain.processSample(T(0), channel);
      ASSERT_TRUE(y == T(0) || std::abs(y) >= smallestKept) << "sample " << i << " = " << y;
      zerosInARow = y == T(0) ? zerosInARow + 1 : 0;
    }
    EXPECT_EQ(zerosInARow, 64) << "the tail never settled at zero";
  }
}

TYPED_TEST(HalfbandTest, ImpulseTailEndsInExactZero) {
  using T = typename TypeParam::Sample;
  for (bool steep : {false, true}) {
    typename TestFixture::Filter f;
    f.create(steep ? 12 : 4, steep);
    f.processSample(T(1), 1);
    int zerosInARow = 0;
    for (int i = 0; i < 200000 && zerosInARow < 64; ++i)
      zerosInARow = f.processSample(T(0), 1) == T(0) ? zerosInARow + 1 : 0;
    EXPECT_EQ(zerosInARow, 64) << "the tail never settled at zero";
  }
}

TYPED_TEST(HalfbandTest, ReleaseDropsTheChains) {
  typename TestFixture::Filter f;
  f.create(6, false);
  EXPECT_NE(f.chainA(), nullptr);
  f.release();
  EXPECT_EQ(f.chainA(), nullptr);
  EXPECT_EQ(f.chainB(), nullptr);
}

}  // namespace
