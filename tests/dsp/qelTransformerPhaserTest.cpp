/*
 * Checks the output transformer and the phaser, first through the numbers their setup derives and
 * then through the samples they produce. The transformer turns a matching value into the scale of
 * its saturation curve, and process() runs a sample through its filters and through an integrate,
 * curve, differentiate path. The phaser builds a coefficient table and a fade window from its
 * settings, and a phase per channel picks the entries for a chain of all-pass stages. Each test
 * runs for every engine in qelEngines, with exact comparisons where both sides do the same
 * arithmetic and tolerances elsewhere.
 */
#include "dsp/phaser/qelcPhaser.h"
#include "dsp/transformer/qelcTransformer.h"
#include "qelBlocksTestEngines.h"

#include <cmath>
#include <limits>

namespace {

// ---- output transformer ----

template <typename E>
class Transformer : public ::testing::Test {};
TYPED_TEST_SUITE(Transformer, qelEngines);

TYPED_TEST(Transformer, MatchingFactor) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Row {
    const char* name;
    int32_t iMatching;
    float fMatching;
    bool singleEnded;
    double M;
    bool bypass;
  };
  // An integer matching gives M = 3000 * n. A coefficient c in use gives M = 9000 * exp(6 * (c -
  // 0.5)), so 0.5 gives 9000, and single-ended multiplies that by 20. A coefficient that is
  // negative, zero or denormal leaves the choice to the integer, which is why the row for
  // coefficient 0 uses 1e-30, tiny but still a normal float. NaN and infinity end at 9000.
  const Row rows[] = {
      {"integer 3", 3, -1.0f, false, 9000, false},
      {"coefficient 0.5", -1, 0.5f, false, 9000, false},
      {"single ended", -1, 0.5f, true, 180000, false},
      {"integer over zero coefficient", 4, 0.0f, false, 12000, false},
      {"denormal coefficient", 4, 1e-40f, false, 12000, false},
      {"coefficient 0", -1, 1e-30f, false, 9000 * std::exp(-3.0), false},
      {"coefficient 1", -1, 1.0f, false, 9000 * std::exp(3.0), false},
      {"nan coefficient", -1, nan, false, 9000, false},
      {"infinite coefficient", -1, inf, false, 9000, false},
      {"bypass", 0, -1.0f, false, 0, true},
  };
  for (const Row& r : rows) {
    qelcTransformer<T, P> tr;
    tr.setup(T(44100), qelTransformerSettings{r.iMatching, 10, 12000, 0.05f, r.fMatching, 0.0003f}, r.singleEnded,
             0.0f);
    EXPECT_NEAR(tr.m_fMatching, r.M, 2e-6 * r.M + 1e-9) << r.name;
    EXPECT_EQ(tr.m_bBypass, r.bypass) << r.name;
    if (r.M != 0) {
      EXPECT_NEAR(tr.m_fInvMatching * tr.m_fMatching, 1, 1e-6) << r.name;
      // The curve's table reaches 8 * M, so its range grows with the matching factor.
      EXPECT_NEAR(tr.m_lut.m_fRangeEnd, 8 * r.M, 2e-5 * r.M) << r.name;
      EXPECT_NEAR(tr.transfer(T(1)), 1, 1e-5) << r.name;  // slope 1 at the origin
    } else {
      // Bypass has M = 0, and the inverse is set to 1 so that no division by zero takes place.
      EXPECT_EQ(tr.m_fInvMatching, T(1)) << r.name;
    }
  }
  // The coefficient spans 448 .. 180770.
  qelcTransformer<T, P> lo, hi;
  lo.setup(T(44100), qelTransformerSettings{-1, 10, 12000, 0.05f, 1e-20f, 0.0003f}, false, 0);
  hi.setup(T(44100), qelTransformerSettings{-1, 10, 12000, 0.05f, 1, 0.0003f}, false, 0);
  EXPECT_EQ(std::round(lo.m_fMatching), T(448));
  EXPECT_EQ(std::round(hi.m_fMatching), T(180770));
}

TYPED_TEST(Transformer, FluxLeakAndFilters) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    double fs;
    float leakage;
    double leak, leak2x;
  };
  const double r = 1.0 - static_cast<double>(0.0003f);
  // The leak is (1 - leakage) to the power 44100 / fs, which keeps the decay per second the same
  // at any rate. The 2x path runs twice as fast and takes half the exponent: at 88200 Hz the
  // exponents are 0.5 and 0.25. A leakage of 0 or a denormal stands for the default 0.0003, and
  // NaN leads to a leak of 0.5.
  const Row rows[] = {
      {44100, 0.0003f, r, std::sqrt(r)},
      {88200, 0.0f, std::pow(r, 0.5), std::pow(r, 0.25)},
      {44100, 1e-40f, r, std::sqrt(r)},
      {44100, nan, 0.5, std::sqrt(0.5)},
      {44100, 1.0f, 0, 0},
  };
  for (const Row& row : rows) {
    qelcTransformer<T, P> tr;
    tr.setup(T(row.fs), qelTransformerSettings{3, 10, 12000, 0.05f, -1, row.leakage}, false, 0.0f);
    EXPECT_NEAR(tr.m_diffint.m_leak, row.leak, 1e-7) << row.fs << " " << row.leakage;
    EXPECT_NEAR(tr.m_diffint2x.m_leak, row.leak2x, 1e-7) << row.fs << " " << row.leakage;
    // The two gains are reciprocal, 0.5 and 2 at 88200 Hz, so integrating and then differentiating
    // keeps the level independent of the rate.
    EXPECT_EQ(tr.m_diffint.m_integGain, T(44100 / row.fs));
    EXPECT_EQ(tr.m_diffint.m_diffGain, T(row.fs / 44100));
  }
  qelcTransformer<T, P> tr;
  // Both corners are asked for above half the sample rate and are limited to 0.49 * 44100 = 21609
  // Hz.
  tr.setup(T(44100), qelTransformerSettings{3, 30000, 30000, 0.05f, -1, 0.0003f}, false, 0.0f);
  EXPECT_NEAR(tr.m_primaryHighpass.frequency, 0.49f * 44100, 1e-2);
  EXPECT_NEAR(tr.m_secondaryLowpass.frequency, 0.49f * 44100, 1e-2);
  EXPECT_NEAR(tr.m_lowpass375.frequency, 0.375 * 44100, 1e-6);
  EXPECT_NEAR(tr.m_lowpassHalf.frequency, 0.49f * 44100, 1e-2);
  EXPECT_NEAR(tr.m_highpass20x2.sampleRate, 88200, 1e-9);
  EXPECT_EQ(tr.m_fDirect, T(0.05f));
}

TYPED_TEST(Transformer, BypassIsTheTwentyHertzHighpass) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcTransformer<T, P> tr;
  tr.setup(T(48000), qelTransformerSettings{0, 10, 12000, 0.05f, 0.5f, 0.0003f}, false, 1.0f);
  qelcGenfilter<T, P> hp;
  hp.setHighpass(T(48000), T(20), T(0.5f));
  // The value -7 is a marker: bypass must leave the optional output alone. Influence 1 with a
  // supply of 0.3 would scale the input on the normal path, so equality with the plain filter
  // shows that bypass skips that as well.
  T out = T(-7);
  for (int n = 0; n < 200; ++n) {
    const T x = T(std::sin(n * 0.05));
    EXPECT_EQ(tr.process(x, 1, T(0.3), &out), hp.processFirstOrder(x, 1)) << n;
  }
  EXPECT_EQ(out, T(-7));
}

// A small signal stays on the straight part of the curve: integrate then differentiate gives the
// high-passed input back (less the leak), so the core path is close to the plain filter chain.
TYPED_TEST(Transformer, SmallSignalPassesAndSupplyScalesInput) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  const qelTransformerSettings s{3, 10, 12000, 0.0f, -1, 0.0003f};
  qelcTransformer<T, P> full, sag, unaffected;
  full.setup(T(44100), s, false, 0.7f);
  sag.setup(T(44100), s, false, 0.7f);
  unaffected.setup(T(44100), s, false, 0.0f);
  double sumIn = 0, sumOut = 0;
  for (int n = 0; n < 44100; ++n) {
    const T x = T(0.1 * std::sin(n * 2 * 3.14159265358979 * 1000 / 44100));
    const T y = full.process(x, 0, T(1), nullptr);
    EXPECT_EQ(y, unaffected.process(x, 0, T(0.2), nullptr));  // influence 0 ignores the supply
    const T ys = sag.process(x, 0, T(0.5), nullptr);
    // The first half second is left out so that the filters and the integrator have settled before
    // levels are compared.
    if (n > 22050) {
      sumIn += static_cast<double>(x) * x;
      sumOut += static_cast<double>(y) * y;
      // The input is scaled by 1 - (1 - supply) * influence, here 1 - 0.5 * 0.7 = 0.65. The signal
      // is small enough for the curve to be nearly straight, so the output scales by the same
      // factor.
      EXPECT_NEAR(ys, y * (1 - 0.5 * 0.7), 1e-3);
    }
  }
  EXPECT_NEAR(std::sqrt(sumOut / sumIn), 1.0, 0.05);
}

// ---- phaser ----

template <typename E>
class Phaser : public ::testing::Test {};
TYPED_TEST_SUITE(Phaser, qelEngines);

TYPED_TEST(Phaser, DefaultsAt44k1) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcPhaser<T, P> ph;
  EXPECT_EQ(ph.m_fSampleRate, T(-1));
  const qelPhaserSettings s = ph.m_settings;
  ph.applySettings(T(44100), &s);
  // Sweep limits are kept as fractions of half the sample rate: 100 Hz becomes about 0.0045 and
  // 1000 Hz about 0.045.
  const double from = 100 / 22050.0, to = 1000 / 22050.0;
  EXPECT_NEAR(ph.m_fMinSweep, from, 1e-9);
  EXPECT_NEAR(ph.m_fMaxSweep, to, 1e-8);
  // At phase 0 the linear sweep is halfway, so d is about 0.0249 and the all-pass coefficient (1 -
  // d) / (1 + d) about 0.951.
  const double d = from + 0.5 * (to - from);
  EXPECT_NEAR(ph.m_coefficientLut.m_pRowTable[0][0], (1 - d) / (1 + d), 1e-6);
  EXPECT_NEAR(ph.m_fPhaseIncrement, 6.283185 / 44100, 1e-10);
  EXPECT_NEAR(ph.m_fFeedback, 0.1, 1e-7);
  EXPECT_NEAR(ph.m_fWet, 0.1, 1e-7);
  EXPECT_NEAR(ph.m_fDry, 0.9, 1e-7);
  EXPECT_NEAR(ph.m_fPhase[1], 6.283185 - 0.5 * 0.1 * 0.5 * 6.283185 * 0.5, 1e-6);
  EXPECT_TRUE(ph.m_bLinearSweep);
  EXPECT_EQ(ph.m_filter.type, 3);

  // The window is sin(x / 2) over one turn in 128 steps: 0 at the start, 1 at entry 64 and close
  // to 0 again at the end.
  const T* window = ph.m_fadeLut.m_pRowTable[0];
  EXPECT_EQ(window[0], T(0));
  EXPECT_NEAR(window[64], 1, 1e-6);
  EXPECT_NEAR(window[127], std::sin(127 * 0.049087383 / 2), P == 0 ? 1e-5 : 1e-7);  // float accumulates x
  EXPECT_NEAR(ph.m_fadeLut.m_fInvStep, 128 / 6.283185, 1e-4);
}

TYPED_TEST(Phaser, SettersAndShapes) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcPhaser<T, P> ph;
  qelPhaserSettings s = ph.m_settings;
  // Shape 2 holds the sweep still: the whole table carries the coefficient of the from frequency,
  // the phase stays at 0 and samples pass unchanged.
  s.iShape = 2;
  s.iLinearSweep = 0;
  s.fStereoWidth = 10;
  ph.applySettings(T(44100), &s);
  const double from = 100 / 22050.0;
  for (int i = 0; i < 1024; i += 97) EXPECT_NEAR(ph.m_coefficientLut.m_pRowTable[0][i], (1 - from) / (1 + from), 1e-6);
  for (int n = 0; n < 10; ++n) EXPECT_EQ(ph.processSwept(T(0.3), 0), T(0.3));
  EXPECT_EQ(ph.m_fPhase[0], T(0));
  // A stereo width of 10 puts the second channel a quarter turn behind the first, and the result
  // is wrapped into one turn, so it is 2 pi - pi / 2.
  EXPECT_NEAR(ph.m_fPhase[1], 6.283185 - 1.5707963, 1e-6);

  struct FeedbackRow {
    double word, factor;
  };
  // The setting is divided by 10 and limited at 0.95, so 12 gives 0.95 and not 1.2, which would
  // make the loop grow. Negative values keep their sign.
  for (const FeedbackRow& r : {FeedbackRow{12, 0.95}, FeedbackRow{-3, -0.3}, FeedbackRow{5, 0.5}}) {
    ph.setFeedback(T(r.word));
    EXPECT_NEAR(ph.m_fFeedback, r.factor, 1e-6);
  }

  // Squared sweep dwells near the from frequency: at phase 0 the LFO value is 0.25.
  ph.setShape(0, true);
  const double to = 1000 / 22050.0;
  const double dq = from + 0.25 * (to - from);
  EXPECT_NEAR(ph.m_coefficientLut.m_pRowTable[0][0], (1 - dq) / (1 + dq), 1e-6);

  ph.syncStereoPhase(2);
  for (int n = 0; n < 100; ++n) ph.processSwept(T(0), 0);
  ph.syncStereoPhase(1);
  // After the first phase has moved, the second is placed a quarter turn behind it again; a full
  // turn is added when the difference would be negative.
  EXPECT_NEAR(ph.m_fPhase[1], ph.m_fPhase[0] - 1.5707963 + (ph.m_fPhase[0] < 1.5707963 ? 6.283185 : 0), 1e-6);
}

TYPED_TEST(Phaser, PreDelayLines) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcPhaser<T, P> ph;
  qelPhaserSettings s = ph.m_settings;
  struct Row {
    float ms;
    int32_t delay;
  };
  // The delay is held between one sample and the line length: 0.01 ms is 0.44 samples and becomes
  // 1, and 2000 ms would be 88200 and becomes 44100.
  for (const Row& r : {Row{0.01f, 1}, Row{2000, 44100}, Row{10, 441}}) {
    s.fPreDelay = r.ms;
    ph.applySettings(T(44100), &s);
    ASSERT_TRUE(ph.m_pDelay[0] && ph.m_pDelay[1]);
    EXPECT_EQ(ph.m_pDelay[0]->length, 44100);
    const auto& line = *ph.m_pDelay[1];
    const int32_t d = (line.writeIndex - line.readIndex + line.length) % line.length;
    // Equal read and write positions mean a delay of the full length, not of zero, because the
    // slot about to be reused holds the oldest sample.
    EXPECT_EQ(d == 0 ? line.length : d, r.delay) << r.ms;
  }
  ph.applySettings(T(48000), &s);
  // The line keeps its 44100 samples at 48000 Hz, so its length is a sample count and not a time.
  // A pre-delay of 0 then releases both lines.
  EXPECT_EQ(ph.m_pDelay[0]->length, 44100);
  s.fPreDelay = 0;
  ph.applySettings(T(48000), &s);
  EXPECT_FALSE(ph.m_pDelay[0]);
  EXPECT_FALSE(ph.m_pDelay[1]);
}

TYPED_TEST(Phaser, FlatColourMixesChainOutput) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcPhaser<T, P> ph, reference;
  qelPhaserSettings s = ph.m_settings;
  // Colour type 0 leaves the wet signal unfiltered and feedback is off, so the output is only the
  // dry part plus the output of the chain and can be rebuilt by hand.
  s.colorFilter.type = 0;
  s.fFromFrequency = 125;
  s.fToFrequency = 1550;
  s.fFeedback = 0;
  ph.applySettings(T(44100), &s);
  const T a = ph.m_coefficientLut.lookup(T(2.35), 0);
  T state[6] = {};
  for (int n = 0; n < 64; ++n) {
    const T x = T(std::sin(n * 0.2));
    T t = x;
    // Six first-order all-pass stages in series, each with one stored value that lasts across
    // samples. The state has to be updated before t is overwritten, because it needs the input of
    // the stage as well as its output.
    for (T& st : state) {
      const T w = t * (-a) + st;
      st = t + a * w;
      t = w;
    }
    EXPECT_NEAR(ph.processFixed(x, 0, T(2.35)), x * ph.m_fDry + t * ph.m_fWet, 1e-6) << n;
  }
  // processFixed() takes its phase as an argument and must not move the running one.
  EXPECT_EQ(ph.m_fPhase[0], T(0));
}

// Table rebuilds from the setters reuse the tables' storage.
TYPED_TEST(Phaser, RebuildKeepsTableStorage) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcPhaser<T, P> ph;
  const qelPhaserSettings s = ph.m_settings;
  ph.applySettings(T(44100), &s);
  // The raw addresses are kept so that a rebuild which allocates again is noticed, including one
  // caused by a change of sample rate. Pointers into the tables therefore stay valid through these
  // calls.
  const void* coefficients = ph.m_coefficientLut.m_rows[0].pRaw;
  const void* window = ph.m_fadeLut.m_rows[0].pRaw;
  ph.setFromFrequency(T(300), true);
  ph.setShape(1, true);
  ph.setLinear(false, true);
  ph.applySettings(T(48000), &s);
  EXPECT_EQ(ph.m_coefficientLut.m_rows[0].pRaw, coefficients);
  EXPECT_EQ(ph.m_fadeLut.m_rows[0].pRaw, window);
  // The ramp structure at phase 0: group 0 passes its input (window 0).
  for (int n = 0; n < 2000; ++n) ASSERT_TRUE(std::isfinite(ph.processSwept(T(std::sin(n * 0.1)), n & 1)));
}

}  // namespace
