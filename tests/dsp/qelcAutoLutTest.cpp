/*
 * Tests lookup tables whose rows are sampled from a curve object by build and then read by
 * interpolation, forwards or in reverse. Past the sampled points, lookup continues along an end
 * slope. The rows of one table share a single pair of end slopes, so the order of build and
 * scaleRow calls affects what every row reads outside its points. Each test runs in single and
 * double precision.
 */
#include "dsp/lut/qelcAutoLut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Wraps a lambda as the transfer function that build samples. The call count lets a test see at
// which point the sampling stopped.
template <typename T, int P>
struct Curve : qelcLutTransferFunction<T, P> {
  std::function<T(T)> f;
  int calls = 0;
  explicit Curve(std::function<T(T)> fn) : f(std::move(fn)) {}
  T transfer(T x) override {
    ++calls;
    return f(x);
  }
};

template <typename Pair>
class AutoLut : public ::testing::Test {};

// Typed tests take one type per case, so the sample type and its matching precision number travel
// together in this struct.
template <typename T_, int P_>
struct Prec {
  using T = T_;
  static constexpr int P = P_;
};
using Precisions = ::testing::Types<Prec<float, 0>, Prec<double, 1>>;
TYPED_TEST_SUITE(AutoLut, Precisions);

}  // namespace

TYPED_TEST(AutoLut, IdentityCurveReadsBackEverywhere) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcAutoLut<64, 1, T, P> lut;
  Curve<T, P> id([](T x) { return x; });
  lut.build(0, 64, &id, false, 0);
  // The 64 points sit at 0 to 63, so -10, -0.5, 64 and 100 are read through the end slopes. For
  // the identity those slopes continue the same line, and one expectation covers all the
  // positions.
  for (T x : {T(-10), T(-0.5), T(0), T(0.25), T(1), T(17.5), T(62.75), T(63), T(64), T(100)})
    EXPECT_NEAR(lut.lookup(x, 0), x, 1e-4) << x;
}

TYPED_TEST(AutoLut, PointsAndRangeEnd) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcAutoLut<32, 1, T, P> lut;
  Curve<T, P> sq([](T x) { return x * x; });
  lut.build(-2, 2, &sq, false, 0);
  const T* p = lut.m_pRowTable[0];
  // Exact equality is possible because the step is 4 / 32 = 0.125, which binary represents
  // exactly, so each position lands on its point with no fraction left over.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(lut.lookup(lut.m_fRangeStart + T(i) * lut.m_fStep, 0), p[i]) << i;
  // The range end lies one step past the last point and is extrapolated, not sampled. Here p[31]
  // is 1.875 squared = 3.515625 and p[30] is 3.0625, so the end reads about 3.96875 although the
  // curve itself gives 4.
  EXPECT_NEAR(lut.lookup(lut.m_fRangeEnd, 0), p[31] + lut.m_fSlopeTop, 1e-5);
  // End slopes are plain differences between neighbouring points, that is, per step and not per
  // unit of x.
  EXPECT_EQ(lut.m_fSlopeTop, p[31] - p[30]);
  EXPECT_EQ(lut.m_fSlopeBottom, p[1] - p[0]);
}

TYPED_TEST(AutoLut, SaturationContinuesInAStraightLine) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    const char* name;
    int k;  // first point above the limit
  };
  for (Row row : {Row{"at point 5", 5}, Row{"at point 1", 1}, Row{"at point 0", 0}}) {
    SCOPED_TRACE(row.name);
    qelcAutoLut<16, 1, T, P> lut;
    const int k = row.k;
    // The curve follows 3x + 1 up to point k - 1, then jumps to a value that build must refuse to
    // store.
    Curve<T, P> c([k](T x) { return x >= T(k) ? T(200000) : x * 3 + 1; });
    lut.build(0, 16, &c, false, 0);
    const T* p = lut.m_pRowTable[0];
    // Points 0 to k - 1 are accepted and point k is evaluated once and rejected, after which the
    // curve is not called again. For k = 5 that makes six calls.
    EXPECT_EQ(c.calls, k + 1);
    if (k == 0) {
      for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], T(0)) << i;
      EXPECT_EQ(lut.m_fSlopeTop, T(0));
      EXPECT_EQ(lut.m_fSlopeBottom, T(0));
      continue;
    }
    // The fill repeats the last accepted difference. For k = 5 it is 13 - 10 = 3, giving 16, 19
    // and so on. For k = 1 there is only one accepted point and no difference, so the row stays
    // flat.
    const T step = k >= 2 ? p[k - 1] - p[k - 2] : T(0);
    for (int i = k; i < 16; ++i) EXPECT_EQ(p[i], p[i - 1] + step) << i;
  }
}

// A curve that turns NaN stops the evaluation as a runaway value does: no NaN enters the row.
TYPED_TEST(AutoLut, NaNCurveValueStopsTheEvaluation) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcAutoLut<16, 1, T, P> lut;
  Curve<T, P> c([](T x) { return x >= T(6) ? std::numeric_limits<T>::quiet_NaN() : x * 2; });
  lut.build(0, 16, &c, false, 0);
  const T* p = lut.m_pRowTable[0];
  // Points 0 to 5 are good and point 6 returns NaN, which makes seven calls. The row then
  // continues by 2 per step, so p[6] is 12.
  EXPECT_EQ(c.calls, 7);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], T(2 * i)) << i;
  EXPECT_EQ(lut.m_fSlopeTop, T(2));
}

TYPED_TEST(AutoLut, NormaliseScalesLastValueToTen) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    const char* name;
    T last;
    T factor;
  };
  // The factor is 10 divided by the last point, so a last value of 2 is scaled by 5. A last value
  // of 0 has no such factor and the row must stay unscaled instead of filling with NaN.
  for (Row row : {Row{"last 2", 2, 5}, Row{"last 10", 10, 1}, Row{"last 0 stays", 0, 1}}) {
    SCOPED_TRACE(row.name);
    qelcAutoLut<8, 1, T, P> lut;
    const T last = row.last;
    Curve<T, P> c([last](T x) { return x * last / 7; });
    lut.build(0, 8, &c, true, 0);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(lut.m_pRowTable[0][i], T(i) * last / 7 * row.factor, 1e-5) << i;
  }
}

TYPED_TEST(AutoLut, UnbuiltRowsReadRowZeroAndSlopesFollowLastRow) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcAutoLut<8, 2, T, P> lut;
  Curve<T, P> a([](T x) { return x; });
  Curve<T, P> b([](T x) { return 3 * x; });
  lut.build(0, 8, &a, false, 0);
  EXPECT_EQ(lut.lookup(3.5, 1), T(3.5));
  // Building row 1 also replaces the shared end slopes. Row 0 ends at point 7 with value 7, so
  // position 9 then reads 7 + 2 * 3 = 13, not 9.
  lut.build(0, 8, &b, false, 1);
  EXPECT_EQ(lut.lookup(3.5, 1), T(10.5));
  // Row 0 extrapolates with the end slope of row 1, built last.
  EXPECT_EQ(lut.lookup(9, 0), T(7) + T(2) * T(3));
}

TYPED_TEST(AutoLut, InverseLookup) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcAutoLut<8, 1, T, P> lut;
  Curve<T, P> rise([](T x) { return 10 * x; });
  lut.build(0, 8, &rise, false, 0);
  struct Row {
    const char* name;
    T y;
    bool found;
    T x;
  };
  // On this rising row the expected x is the index of the first point at or above y, counting from
  // point 1, minus the raw difference between that point and y. For 29.5 that is 3 - 0.5 = 2.5,
  // and for -5 it is 1 - 15 = -14.
  for (Row row : {Row{"exact point 3", 30, true, 3}, Row{"just below point 3", T(29.5), true, T(2.5)},
                  Row{"below p[1] uses the raw difference", 5, true, -4},
                  Row{"below p[0] still uses point 1", -5, true, -14}, Row{"above the top", 71, false, 0}}) {
    SCOPED_TRACE(row.name);
    // Starting from the opposite of the expected answer proves that the call writes the flag in
    // both outcomes.
    bool found = !row.found;
    EXPECT_NEAR(lut.inverseLookup(row.y, 0, &found), row.x, 1e-5);
    EXPECT_EQ(found, row.found);
  }
  qelcAutoLut<8, 1, T, P> flat;
  Curve<T, P> fall([](T x) { return -x; });
  flat.build(0, 8, &fall, false, 0);
  bool found = true;
  // A falling row reports not found and returns 0, even though -3 is exactly its value at point 3.
  // The flag pointer may also be null, as the last call shows.
  EXPECT_EQ(flat.inverseLookup(-3, 0, &found), T(0));
  EXPECT_FALSE(found);
  EXPECT_EQ(flat.inverseLookup(-3, 0, nullptr), T(0));
}

TYPED_TEST(AutoLut, ScaleRowAndRewrittenRows) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcAutoLut<8, 2, T, P> lut;
  Curve<T, P> a([](T x) { return x; });
  Curve<T, P> b([](T x) { return 2 * x; });
  lut.build(0, 8, &a, false, 0);
  lut.build(0, 8, &b, false, 1);
  // A factor of 1 leaves the values alone but recomputes the shared slopes, which were 2 after row
  // 1 was built.
  lut.scaleRow(0, 1);  // refreshes the end slopes from row 0
  EXPECT_EQ(lut.m_fSlopeTop, T(1));
  EXPECT_EQ(lut.m_pRowTable[0][5], T(5));
  lut.scaleRow(0, 4);
  EXPECT_EQ(lut.m_pRowTable[0][5], T(20));
  EXPECT_EQ(lut.m_fSlopeBottom, T(4));
  // Writing through pData does not update the slopes, so scaleRow(1, 1) has to follow. The new top
  // slope is 100 - 12 = 88.
  lut.m_rows[1].pData[7] = 100;  // owners rewrite rows in place
  lut.scaleRow(1, 1);
  EXPECT_EQ(lut.m_fSlopeTop, T(100 - 12));
}

TYPED_TEST(AutoLut, NonFiniteInputsNeverReachAnIndex) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcAutoLut<4096, 2, T, P> lut;
  Curve<T, P> id([](T x) { return x; });
  lut.build(-4, 4, &id, false, 0);
  const T inf = std::numeric_limits<T>::infinity();
  EXPECT_TRUE(std::isnan(lut.lookup(std::numeric_limits<T>::quiet_NaN(), 0)));
  EXPECT_EQ(lut.lookup(inf, 0), inf);
  EXPECT_EQ(lut.lookup(-inf, 0), -inf);
  // 1e30 steps would not fit a 32-bit index, so such positions must take the slope path before any
  // conversion. The check is a ratio because rounding errors at this size are huge in absolute
  // terms. Row 1 was not built and reads row 0.
  EXPECT_NEAR(lut.lookup(T(1e30), 1) / T(1e30), 1, 1e-3);
  EXPECT_NEAR(lut.lookup(T(-1e30), 1) / T(-1e30), 1, 1e-3);
  T u = 0;
  EXPECT_TRUE(std::isnan(lut.lookupAt(std::numeric_limits<T>::quiet_NaN(), 0, u)));
}

TYPED_TEST(AutoLut, FreeRowsEmptiesAndAllowsRebuild) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcAutoLut<16, 2, T, P> lut;
  Curve<T, P> id([](T x) { return x; });
  lut.build(0, 16, &id, false, 0);
  lut.build(0, 16, &id, false, 1);
  // Freeing must return each row to its unbuilt state. Row 1 therefore reads row 0 again after the
  // rebuild below, although it had data of its own before.
  lut.freeRows();
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(lut.m_rows[r].iLength, 0);
    EXPECT_TRUE(lut.m_rows[r].bOwns);
    EXPECT_EQ(lut.m_rows[r].pData, nullptr);
    EXPECT_EQ(lut.m_pRowTable[r], nullptr);
  }
  lut.build(0, 16, &id, false, 0);
  EXPECT_EQ(lut.lookup(5, 1), T(5));
  // Row storage is expected to start on a 32-byte boundary.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(lut.m_rows[0].pData) % 32, 0u);
}

// The fraction comes from a round-to-integer instruction where the processor has one and
// from two conversions otherwise: both must read every position with the bits of the plain
// truncating formula, one value at a time and in pairs, next to integers and at the ends.
TYPED_TEST(AutoLut, RoundInstructionAndConversionsReadTheSameBits) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  constexpr int N = 64;
  qelcAutoLut<N, 1, T, P> lut;
  Curve<T, P> curve([](T x) { return static_cast<T>(std::tanh(static_cast<double>(x)) * 3.0 + 0.1 * x * x); });
  lut.build(T(-3), T(2.5), &curve, false, 0);
  const T* p = lut.m_pRowTable[0];
  // The reference formula reads p[i + 1], so it is valid only for positions from 0 up to, but not
  // including, the last point. The loop that uses it filters for that.
  const auto plain = [&](T x) {
    const T u = (x - lut.m_fRangeStart) * lut.m_fInvStep;
    const int32_t i = static_cast<int32_t>(u);
    const T f = u - static_cast<T>(i);
    return (T(1) - f) * p[i] + f * p[i + 1];
  };
  // Each listed position is followed by its next two representable values, which puts samples
  // immediately above integers as well as on them.
  std::vector<T> xs;
  for (T u : {T(0), T(1e-30), T(0.5), T(1), T(31.25), T(N - 2), T(N - 1.5)})
    for (T x = lut.m_fRangeStart + u * lut.m_fStep, k = 0; k < 3; ++k, x = std::nextafter(x, T(10)))
      xs.push_back(x);
  for (int k = 0; k < 200; ++k) xs.push_back(lut.m_fRangeStart + lut.m_fStep * (T(N - 1) * T(k) / T(200)));
  // Positions just below an integer, where a rounding (rather than truncating) mode would differ.
  for (int i = 1; i < N - 1; i += 7) xs.push_back(std::nextafter(lut.m_fRangeStart + T(i) * lut.m_fStep, T(-10)));

  // Pass 0 keeps the setting found on this machine and pass 1 forces the conversions. The flag is
  // global, so it must be restored before other tests run.
  const bool saved = qelUseRoundInstruction;
  std::vector<T> one[2], pair[2];
  for (int way = 0; way < 2; ++way) {
    qelUseRoundInstruction = way == 0 ? saved : false;
    for (size_t k = 0; k < xs.size(); ++k) {
      one[way].push_back(lut.lookup(xs[k], 0));
      // The second lane walks the list backwards, so the two lanes usually need different indices
      // and a lane that borrowed its neighbour's index would show.
      const qelPair<T> v = lut.lookup(qelPair<T>::of(xs[k], xs[xs.size() - 1 - k]), 0);
      pair[way].push_back(v.lane0());
      pair[way].push_back(v.lane1());
    }
  }
  qelUseRoundInstruction = saved;
  for (size_t k = 0; k < xs.size(); ++k) {
    const T u = (xs[k] - lut.m_fRangeStart) * lut.m_fInvStep;
    if (!(u >= 0 && u < T(N - 1))) continue;  // outside: the end slopes, not the fraction
    const T want = plain(xs[k]);
    for (int way = 0; way < 2; ++way) {
      EXPECT_EQ(std::memcmp(&one[way][k], &want, sizeof(T)), 0) << way << " " << xs[k];
      EXPECT_EQ(std::memcmp(&pair[way][2 * k], &want, sizeof(T)), 0) << way << " " << xs[k];
    }
  }
  // Comparing the two passes directly covers lane 1 and the positions that the loop above skips.
  for (size_t k = 0; k < pair[0].size(); ++k) EXPECT_EQ(std::memcmp(&pair[0][k], &pair[1][k], sizeof(T)), 0) << k;
}
