#include "qelcTube3TestSupport.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

template <typename Pr>
class TubeProcess : public ::testing::Test {};
TYPED_TEST_SUITE(TubeProcess, TubePrecisions);

template <typename T>
T sig(int n) {
  return static_cast<T>(0.8 * std::sin(n * 0.031) + 0.3 * std::sin(n * 0.17));
}

// Multiplies a row's values in place; the shared end slopes stay as they are.
template <typename T, int P>
void spoilRow(qelcTube3<T, P>& t, int row) {
  for (int i = 0; i < 4096; ++i) t.m_lut.m_rows[row].pData[i] *= T(3);
}

enum class Routine { Base, Twice, PushPull, SingleEnded };

template <typename T, int P>
T run(qelcTube3<T, P>& t, Routine r, T x, T supply, int ch) {
  switch (r) {
    case Routine::Base: return t.process(x, supply, ch);
    case Routine::Twice: return t.process2x(x, supply, ch);
    case Routine::PushPull: return t.processOutputStage(x, -x, supply, ch);
    case Routine::SingleEnded: return t.processOutputStage(x, T(5), supply, ch);
  }
  return 0;
}

}  // namespace

TYPED_TEST(TubeProcess, SupplyWeighsTheTwoRows) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    const char* name;
    Routine routine;
    int type;
    int circuit;
  };
  const Row rows[] = {
      {"base rate", Routine::Base, 1, 0},
      {"twice rate", Routine::Twice, 16, 0},
      {"push-pull output", Routine::PushPull, 15, 2},
      {"single-ended output", Routine::SingleEnded, 8, 3},
  };
  for (const Row& row : rows) {
    for (int unused = 0; unused < 2; ++unused) {
      SCOPED_TRACE(std::string(row.name) + (unused ? ", row 1 unused" : ", row 0 unused"));
      const T supply = unused ? T(1) : T(0);
      auto edit = [&](qelTubeStageParams& p) { p.iCircuit = row.circuit; };
      auto a = makeStage<T, P>(row.type, edit);
      auto b = makeStage<T, P>(row.type, edit);
      spoilRow(*b, unused);
      for (int n = 0; n < 600; ++n) {
        const T x = sig<T>(n);
        ASSERT_EQ(run(*a, row.routine, x, supply, 0), run(*b, row.routine, x, supply, 0)) << n;
      }
      // With both rows weighted the spoiled row shows.
      bool differs = false;
      for (int n = 0; n < 50; ++n) differs |= run(*a, row.routine, sig<T>(n), T(0.5), 1) != run(*b, row.routine, sig<T>(n), T(0.5), 1);
      EXPECT_TRUE(differs);
    }
  }
}

TYPED_TEST(TubeProcess, GridCurrentAboveTheThreshold) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  // A disabled stage is transparent apart from the grid-current term, which keeps the tube's values.
  auto t = makeStage<T, P>(1, [](qelTubeStageParams& p) { qelSetOn(p.iDisabled, true); });
  ASSERT_GT(t->m_fGridCurrentFactor, 0);
  EXPECT_EQ(t->process(0, 1, 0), T(0));  // latches 0
  const T thr = t->m_fGridThreshold[0];
  const double tol = P == 0 ? 1e-4 : 1e-9;
  const T atThreshold = t->process(thr, 1, 0);
  EXPECT_NEAR(atThreshold, -thr, tol * 10);
  const T above = t->process(thr + 1, 1, 0);
  EXPECT_NEAR(above, -(thr + 1 - t->m_fGridCurrentFactor), tol * 10);
}

TYPED_TEST(TubeProcess, DcLatch) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  {
    SCOPED_TRACE("a plate follower starts silent on silence");
    auto t = makeStage<T, P>(1);
    EXPECT_FALSE(t->m_bDcLatched);
    EXPECT_EQ(t->process(0, 1, 0), T(0));
    EXPECT_TRUE(t->m_bDcLatched);
    EXPECT_EQ(t->m_outputFilter.x1[0], T(0));
    EXPECT_NEAR(t->m_fDcLatch, t->m_lut.lookup(t->m_gridBias[0][0], 0), 1e-3);
  }
  {
    SCOPED_TRACE("channel 1 first: its plate current is the latch of channel 0 too");
    auto t = makeStage<T, P>(1);
    t->process(T(0.5), 1, 1);
    const T latch = t->m_fDcLatch;
    t->process(T(-0.5), 1, 0);
    EXPECT_EQ(t->m_fDcLatch, latch);
    EXPECT_NE(t->m_outputFilter.x1[0], T(0));
  }
  {
    SCOPED_TRACE("twice rate: pass 2 of the first call already subtracts the latch");
    auto t = makeStage<T, P>(1);
    t->process2x(T(0.7), 1, 0);
    EXPECT_TRUE(t->m_bDcLatched);
  }
  {
    SCOPED_TRACE("single-ended output stage neither reads nor sets the latch");
    auto t = makeStage<T, P>(8, [](qelTubeStageParams& p) { p.iCircuit = 3; });
    for (int n = 0; n < 10; ++n) t->processOutputStage(sig<T>(n), 0, 1, 0);
    EXPECT_FALSE(t->m_bDcLatched);
  }
}

TYPED_TEST(TubeProcess, ChannelsAreIndependentApartFromTheLatch) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  for (Routine r : {Routine::Base, Routine::Twice, Routine::PushPull}) {
    const int type = r == Routine::PushPull ? 15 : 1;
    auto mono = makeStage<T, P>(type);
    auto stereo = makeStage<T, P>(type);
    for (int n = 0; n < 800; ++n) {
      const T a = run(*mono, r, sig<T>(n), T(0.9), 0);
      const T b = run(*stereo, r, sig<T>(n), T(0.9), 0);
      run(*stereo, r, sig<T>(3 * n + 7), T(0.9), 1);
      ASSERT_EQ(a, b) << n;
    }
  }
}

TYPED_TEST(TubeProcess, InvertingStage) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  auto t = makeStage<T, P>(1);
  T settled = 0;
  for (int n = 0; n < 88200; ++n) settled = t->process(0, 1, 0);
  T after = 0;
  for (int n = 0; n < 20; ++n) after = t->process(T(0.2), 1, 0);
  EXPECT_LT(after, settled - T(1));  // about -gain * 0.2 through the coupling filter
}

TYPED_TEST(TubeProcess, TinyInputsAreFlushed) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  const T tiny = P == 0 ? static_cast<T>(1e-39f) : static_cast<T>(3e-308);
  {
    SCOPED_TRACE("process treats a tiny input as 0");
    auto a = makeStage<T, P>(1);
    auto b = makeStage<T, P>(1);
    for (int n = 0; n < 50; ++n) ASSERT_EQ(a->process(tiny, 1, 0), b->process(0, 1, 0));
    EXPECT_EQ(a->m_voicingPre.x1[0], T(0));
  }
  {
    SCOPED_TRACE("process2x flushes only in single precision; process2xFlushed always");
    auto a = makeStage<T, P>(1);
    a->process2x(tiny, 1, 0);
    EXPECT_EQ(a->m_voicingPre.x1[0], P == 0 ? T(0) : tiny);
    a->process2xFlushed(tiny, 1, 1);
    EXPECT_EQ(a->m_voicingPre.x1[1], T(0));
  }
}

TYPED_TEST(TubeProcess, FeedbackOfTwiceRatePassTwoCarriesOver) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  auto a = makeStage<T, P>(1);
  auto b = makeStage<T, P>(1);
  for (int n = 0; n < 300; ++n) {
    a->process2x(sig<T>(n), 1, 0);
    b->process2x(sig<T>(n), 1, 0);
  }
  // The feedback left by a call is what the next call's table position uses.
  b->m_fFeedback[0] += T(0.5);
  EXPECT_NE(a->process2x(T(0.1), 1, 0), b->process2x(T(0.1), 1, 0));
  EXPECT_NE(a->m_fFeedback[0], T(0));
}

TYPED_TEST(TubeProcess, PushPullIsOddInItsDrive) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  auto a = makeStage<T, P>(15);
  auto b = makeStage<T, P>(15);
  for (int n = 0; n < 2000; ++n) {
    const T x = sig<T>(n) * T(30);
    const T ya = a->processOutputStage(x, -x, 1, 0);
    const T yb = b->processOutputStage(-x, x, 1, 0);
    ASSERT_NEAR(ya, -yb, 1e-4 * (1 + std::fabs(static_cast<double>(ya)))) << n;
  }
  EXPECT_NE(a->processOutputStage(T(20), T(-20), 1, 0), T(0));
}

TYPED_TEST(TubeProcess, LongTailPairMatchesItsTwoHalves) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  auto pos = makeStage<T, P>(1);
  auto neg = makeStage<T, P>(1);
  auto pos2 = makeStage<T, P>(1);
  auto neg2 = makeStage<T, P>(1);
  pos->setupLongTailPair(neg.get(), 16000);
  pos2->setupLongTailPair(neg2.get(), 16000);
  T feedback = 0;
  for (int n = 0; n < 500; ++n) {
    const T drive = sig<T>(n);
    T p1, n1;
    pos->processLongTailPair(drive, feedback, p1, n1, 1, 0);
    const T u = qelFlush<T>(static_cast<T>(0.157f) * (drive - 2 * feedback));
    const T p2 = pos2->process2x(u, 1, 0) * static_cast<T>(6.35f);
    const T n2 = neg2->process2x(qelFlush<T>(feedback - drive), 1, 0);
    ASSERT_EQ(p1, p2) << n;
    ASSERT_EQ(n1, n2) << n;
    feedback = static_cast<T>(0.01) * (p1 + n1);
  }
}

// A stage coupled to itself runs both halves on its one state, the positive half first,
// as two calls of the twice-rate routine would (the halves must not be interleaved).
TYPED_TEST(TubeProcess, LongTailPairOnItselfRunsTheHalvesInTurn) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  auto pair = makeStage<T, P>(1);
  auto ref = makeStage<T, P>(1);
  pair->setupLongTailPair(pair.get(), 16000);
  ref->setupLongTailPair(ref.get(), 16000);
  T feedback = 0;
  for (int n = 0; n < 300; ++n) {
    const T drive = sig<T>(n);
    T p1, n1;
    pair->processLongTailPair(drive, feedback, p1, n1, T(0.9), 0);
    const T u = qelFlush<T>(static_cast<T>(0.157f) * (drive - 2 * feedback));
    const T p2 = ref->process2xFlushed(u, T(0.9), 0) * static_cast<T>(6.35f);
    const T n2 = ref->process2xFlushed(qelFlush<T>(feedback - drive), T(0.9), 0);
    ASSERT_EQ(p1, p2) << n;
    ASSERT_EQ(n1, n2) << n;
    feedback = static_cast<T>(0.01) * (p1 + n1);
  }
}

TYPED_TEST(TubeProcess, StaysFiniteOnLoudInput) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  for (Routine r : {Routine::Base, Routine::Twice, Routine::PushPull, Routine::SingleEnded}) {
    const int type = r == Routine::PushPull ? 15 : (r == Routine::SingleEnded ? 8 : 1);
    auto t = makeStage<T, P>(type, [&](qelTubeStageParams& p) {
      if (r == Routine::SingleEnded) p.iCircuit = 3;
    });
    for (int n = 0; n < 4000; ++n) {
      const T y = run(*t, r, sig<T>(n) * T(400), T(0.7), 0);
      ASSERT_TRUE(std::isfinite(static_cast<double>(y))) << n;
    }
  }
}
