/*
 * Checks three building blocks in float and double: the differentiator-integrator, the
 * compressor's gain computer and the diode clipper. The expected numbers come from closed formulas
 * for the gains, filter corners and curve tables, and the tests read them from public fields after
 * setup(). Signals are run only where state matters: leaks, envelopes, per-channel memory and what
 * a second setup() clears or keeps.
 */
#include "dsp/misc/qelcDiffint.h"
#include "dsp/misc/qelcDiode.h"
#include "dsp/misc/qelcSimpleCompressor.h"
#include "qelBlocksTestEngines.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// ---- differentiator-integrator ----

template <typename E>
class Diffint : public ::testing::Test {};
TYPED_TEST_SUITE(Diffint, qelEngines);

// The reference rate is 44.1 kHz. The differentiator gain grows with fs / 44100 and the integrator
// gain shrinks by it, while the leaks are raised to the power 44100 / fs so that they fade equally
// fast in seconds. At 88.2 kHz that gives 2, 0.5 and the square root of 0.9997. The low-pass
// corner is held at 0.49 fs, so 20 kHz becomes 10804.5 Hz at 22.05 kHz.
TYPED_TEST(Diffint, RateDependentGains) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    double fs, fLow, fHigh;
    double diffGain, integGain, leak, coefShort, lowpassHz;
  };
  const Row rows[] = {
      {44100, 10, 20000, 1, 1, 0.9997, 0.999, 20000},
      {88200, 10, 20000, 2, 0.5, std::sqrt(0.9997), std::sqrt(0.999), 20000},
      {22050, 10, 20000, 0.5, 2, 0.9997 * 0.9997, 0.999 * 0.999, 0.49f * 22050},
      {44100, 220, 8000, 1, 1, 0.9997, 0.999, 8000},
  };
  for (const Row& r : rows) {
    qelcDiffint<T, P> d;
    d.setup(T(r.fs), T(r.fLow), T(r.fHigh));
    EXPECT_EQ(d.m_diffGain, T(r.diffGain)) << r.fs;
    EXPECT_EQ(d.m_integGain, T(r.integGain)) << r.fs;
    EXPECT_NEAR(d.m_leak, r.leak, TypeParam::tol) << r.fs;
    EXPECT_EQ(d.m_coefLong, d.m_leak);
    EXPECT_NEAR(d.m_coefShort, r.coefShort, TypeParam::tol) << r.fs;
    EXPECT_NEAR(d.m_lowpass.frequency, r.lowpassHz, 1e-2) << r.fs;
    EXPECT_EQ(d.m_lowpass.type, 4);
    EXPECT_EQ(d.m_highpass.type, 5);
    EXPECT_NEAR(d.m_highpass.frequency, r.fLow, 1e-6);
  }
}

TYPED_TEST(Diffint, IntegrateAndDifferentiate) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcDiffint<T, P> d;
  d.setup(T(44100), T(10), T(20000));
  T y = 0;
  // The leak also scales the new input, so a constant 1 settles at 0.9997 / 0.0003, about 3332.3,
  // and not at 3333.3. After 200000 samples the start-up term, about e^-60, is gone.
  for (int n = 0; n < 200000; ++n) y = d.integrate(0, T(1));
  EXPECT_NEAR(y, 0.9997 / (1 - 0.9997), P == 0 ? 0.5 : 1e-6);  // float holds 0.9997 to 1e-8
  // Only channel 0 was fed, so channel 1 must still be empty.
  EXPECT_EQ(d.m_state[1], T(0));

  EXPECT_EQ(d.differentiate(1, T(3)), T(3));
  EXPECT_EQ(d.differentiate(0, T(5)), T(5));
  EXPECT_EQ(d.differentiate(1, T(4)), T(1));  // channel 1 remembered 3, not 5

  // Puts history into both filters so that the zeros checked after the next setup() prove a real
  // clear.
  for (int n = 0; n < 10; ++n) d.m_highpass.processBiquad(T(1), 1), d.m_lowpass.processBiquad(T(1), 0);
  d.setup(T(48000), T(10), T(20000));
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(d.m_state[c], T(0));
    EXPECT_EQ(d.m_prev[c], T(0));
    EXPECT_EQ(d.m_highpass.y1[c], T(0));
    EXPECT_EQ(d.m_lowpass.x1[c], T(0));
  }
}

// ---- simple compressor gain computer ----

template <typename E>
class SimpleCompressor : public ::testing::Test {};
TYPED_TEST_SUITE(SimpleCompressor, qelEngines);

// The dB value whose knee lands at amplitude a, using the same 8.656 per natural-log unit as
// gainReductionDb(). An amplitude of 0.5 gives about -6 dB.
float thresholdDbFor(double a) { return static_cast<float>(std::log(a) * 8.656); }

// Entry j stands for the level x = j * 20 / 2048 and holds output / x. Above the knee k with
// compression c the output is k + ln(1 + c (x - k)) / c. For k = 0.5, c = 1 and entry 1024, x is
// 10 and the gain is (0.5 + ln 10.5) / 10 = 0.28514. With c = 0 the output stays at k, here 1,
// hence 1 / 10. Entry 0 is set to 1, as x = 0 cannot be divided by.
TYPED_TEST(SimpleCompressor, GainTableEntries) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    const char* name;
    float thresholdDb, compression;
    int entry;
    double gain;
  };
  const Row rows[] = {
      {"no knee", -FLT_MAX, 1, 1024, 0.2397895},
      {"knee 0.5", thresholdDbFor(0.5), 1, 1024, 0.2851375},
      {"limiter entry 1", -48, 500, 1, 0.6802485},
      {"limiter entry 1024", -48, 500, 1024, 0.0020940},
      {"limiter entry 2047", -48, 500, 2047, 0.0011168},
      {"flat above knee", 0, 0, 1024, 1.0 / 10},
  };
  for (const Row& r : rows) {
    qelcSimpleCompressor<T, P> c;
    c.setup(T(44100), qelSimpleCompressorSettings{r.thresholdDb, r.compression, 100}, true);
    const T* table = c.m_lut.m_pRowTable[0];
    EXPECT_EQ(table[0], T(1)) << r.name;
    EXPECT_NEAR(table[r.entry], r.gain, 5e-7) << r.name;
    EXPECT_TRUE(c.m_bPrepared);
  }
  qelcSimpleCompressor<T, P> c;
  c.setup(T(44100), qelSimpleCompressorSettings{thresholdDbFor(3.0), 4, 100}, true);
  const T* table = c.m_lut.m_pRowTable[0];
  // Levels up to the knee of 3 pass unchanged, which covers entries 0 to 307. The small margin
  // keeps rounding of the threshold from deciding an entry that sits on the knee.
  for (int j = 0; j * 20.0 / 2048 <= 3.0 * (1 - 1e-6); ++j) ASSERT_EQ(table[j], T(1)) << j;
  for (int j = 400; j < 2047; ++j) ASSERT_LT(table[j + 1], table[j]) << j;
}

// The corner is 1000 / time in ms, capped at 0.49 fs: 100 ms gives 10 Hz, while 0.01 ms would ask
// for 100 kHz and gets 21609 Hz. Zero, negative and denormal times give 100 Hz. A NaN passed to
// setup() gives 2000 Hz.
TYPED_TEST(SimpleCompressor, SmootherCorner) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* name;
    float timeMs;
    double cornerHz;
  };
  const Row rows[] = {{"100 ms", 100, 10},  {"1000 ms", 1000, 1},     {"zero", 0, 100}, {"negative", -5, 100},
                      {"denormal", 1e-40f, 100}, {"nan", nan, 2000}, {"tiny", 0.01f, 0.49f * 44100}};
  for (const Row& r : rows) {
    qelcSimpleCompressor<T, P> c;
    c.setup(T(44100), qelSimpleCompressorSettings{0, 1, r.timeMs}, true);
    EXPECT_NEAR(c.m_smoother.frequency, r.cornerHz, 1e-3 * r.cornerHz) << r.name;
    EXPECT_EQ(c.m_smoother.type, 4) << r.name;
    EXPECT_NEAR(c.m_smoother.q, 0.5, 1e-7) << r.name;
  }
  qelcSimpleCompressor<T, P> c;
  c.setup(T(44100), qelSimpleCompressorSettings{0, 1, 100}, true);
  // The pole is exp(-2 pi 10 / 44100). The two feed-forward terms add up to 1 - foPole =
  // 0.0014237, so a steady level passes with gain 1.
  EXPECT_NEAR(c.m_smoother.foPole, 0.9985763, 1e-7);
  EXPECT_NEAR(c.m_smoother.foGain, 0.0012712, 1e-7);
  EXPECT_NEAR(c.m_smoother.foZero, 0.00015254, 1e-8);

  // A time change during play must leave the envelope alone, or the gain would jump. A NaN time
  // here still reads 100 Hz.
  c.m_envelope = T(0.25);
  c.setTimeMs(T(0));
  EXPECT_NEAR(c.m_smoother.frequency, 100, 1e-4);
  c.setTimeMs(std::numeric_limits<T>::quiet_NaN());
  EXPECT_NEAR(c.m_smoother.frequency, 100, 1e-4);
  EXPECT_EQ(c.m_envelope, T(0.25));
}

// The detector runs the first-order smoother at the 100 ms corner and is bounded at 20.
TYPED_TEST(SimpleCompressor, EnvelopeFollowsBoundedMagnitude) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcSimpleCompressor<T, P> c;
  c.setup(T(44100), qelSimpleCompressorSettings{-FLT_MAX, 1, 100}, true);
  T g = 0;
  // The alternating sign shows that the detector takes the magnitude; a signed average would stay
  // near 0.
  for (int n = 0; n < 44100; ++n) g = c.gainFor(n % 2 ? T(30) : T(-30));
  EXPECT_NEAR(c.m_envelope, 20, 1e-3);
  EXPECT_NEAR(g, c.m_lut.lookup(T(20), 0), P == 0 ? 1e-5 : 1e-9);
  EXPECT_NEAR(c.gainReductionDb(), std::log(static_cast<double>(g)) * 8.656, 1e-4);

  // One time constant of a 10 Hz one-pole is about 16 ms: the envelope rises to ~63 % of a step.
  qelcSimpleCompressor<T, P> step;
  step.setup(T(44100), qelSimpleCompressorSettings{-FLT_MAX, 1, 100}, true);
  // 44100 / (2 pi 10) is 701.9 samples, one time constant.
  for (int n = 0; n < 702; ++n) step.gainFor(T(1));
  EXPECT_NEAR(step.m_envelope, 1 - std::exp(-1.0), 0.02);

  // The envelope feeds back into itself, so a NaN let in once would stay for good.
  step.gainFor(std::numeric_limits<T>::quiet_NaN());
  EXPECT_TRUE(std::isfinite(step.m_envelope));

  const T kept = step.m_envelope;
  // The last argument decides whether the envelope is cleared: false keeps it across new settings,
  // true starts from 0.
  step.setup(T(44100), qelSimpleCompressorSettings{-FLT_MAX, 2, 100}, false);
  EXPECT_EQ(step.m_envelope, kept);
  step.setup(T(44100), qelSimpleCompressorSettings{-FLT_MAX, 2, 100}, true);
  EXPECT_EQ(step.m_envelope, T(0));

  qelcSimpleCompressor<T, P> fresh;
  EXPECT_EQ(fresh.gainReductionDb(), 0.0);
}

// ---- diode clipper ----

template <typename E>
class Diode : public ::testing::Test {};
TYPED_TEST_SUITE(Diode, qelEngines);

// Types outside 1 to 11 get knee and compression 0 but still keep the requested number in iType.
TEST(DiodePresets, TypeTable) {
  struct Row {
    int type;
    float knee, compression;
  };
  const Row rows[] = {{1, 0.48f, 25},  {2, 0.07f, 25},  {3, 2.8f, 10},  {4, 0.1f, 2.5f}, {5, 0.8f, 0.1f},
                      {6, 0.4f, 0.02f}, {7, 0.8f, 0.4f}, {8, 1.6f, 25}, {9, 0.5f, 2.5f}, {10, 0.5f, 10},
                      {11, 1.6f, 25},  {0, 0, 0},       {12, 0, 0},     {-3, 0, 0}};
  for (const Row& r : rows) {
    qelDiodeSettings s;
    std::memset(&s, 0, sizeof s);
    // A non-zero start value shows that the preset call itself resets the field.
    s.iNormalise = 2006;
    qelcDiode<float, 0>::getPresetParams(r.type, s);
    EXPECT_EQ(s.fKnee, r.knee) << r.type;
    EXPECT_EQ(s.fCompression, r.compression) << r.type;
    EXPECT_EQ(s.iNormalise, 0) << r.type;
    EXPECT_EQ(s.iType, r.type);
  }
}

// The normalise value is stored after getPresetParams(), which would otherwise set it back to 0.
template <typename T, int P>
void setupDiode(qelcDiode<T, P>& d, int type, bool smooth, int32_t normalise = 0) {
  qelDiodeSettings s;
  std::memset(&s, 0, sizeof s);
  qelcDiode<T, P>::getPresetParams(type, s);
  s.iNormalise = normalise;
  d.setup(T(44100), s, smooth);
}

TYPED_TEST(Diode, SmoothedTableEnds) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    int type;
    double endValue;
  };
  // The table spans 0 to 30 and ends at knee + ln(1 + c (30 - knee)) / c. Type 1 gives 0.48 +
  // ln(739) / 25 = 0.744.
  for (const Row& r : {Row{1, 0.48 + std::log(1 + 25 * (30 - 0.48)) / 25}, Row{2, 0.07 + std::log(1 + 25 * 29.93) / 25},
                       Row{8, 1.6 + std::log(711.0) / 25}}) {
    qelcDiode<T, P> d;
    setupDiode(d, r.type, true);
    const T* t = d.m_lut.m_pRowTable[0];
    EXPECT_NEAR(t[8191], r.endValue, 1e-4) << r.type;
    EXPECT_EQ(t[0], T(0));
    // Below the knee the slope is 1, so entry 1 equals its own input, 30 / 8192.
    EXPECT_NEAR(t[1], 0.003662109375, 1e-7);
    // The top ten entries continue the line of the two before them.
    const T slope = t[8181] - t[8180];
    for (int j = 8182; j <= 8191; ++j) EXPECT_NEAR(t[j] - t[j - 1], slope, 1e-6) << j;
    EXPECT_EQ(d.m_lut.m_fSlopeTop, t[8191] - t[8190]);
  }
  qelcDiode<T, P> silicon, germanium;
  setupDiode(silicon, 1, true);
  setupDiode(germanium, 2, true);
  EXPECT_NEAR(silicon.m_lut.m_pRowTable[0][8191], 0.744, 0.001);
  EXPECT_NEAR(germanium.m_lut.m_pRowTable[0][8191], 0.335, 0.001);
  // On the straight part well below the knee smoothing changes nothing.
  const T* t = silicon.m_lut.m_pRowTable[0];
  // Entry 99 stands for 0.363, still clear of the knee at 0.48 and of the smoothing around it.
  for (int j = 0; j < 100; ++j) EXPECT_NEAR(t[j], j * 30.0 / 8192, 1e-5) << j;
}

TYPED_TEST(Diode, NormaliseAndEmptyTypes) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcDiode<T, P> d;
  // A non-zero normalise value scales the curve to end at 10.
  setupDiode(d, 3, false, 2006);
  EXPECT_NEAR(d.m_lut.m_pRowTable[0][8191], 10, 1e-5);
  // Type 0 has compression 0, so the inverse is set to 1 instead of dividing by zero.
  setupDiode(d, 0, true);
  for (int j = 0; j < 8192; ++j) ASSERT_EQ(d.m_lut.m_pRowTable[0][j], T(0)) << j;
  EXPECT_EQ(d.m_invCompression, T(1));
  qelcDiode<T, P> again;
  // Rebuilding over an all-zero table must give the same bytes as a fresh object, so nothing of
  // the earlier setups may remain.
  setupDiode(d, 1, true);
  setupDiode(again, 1, true);
  EXPECT_EQ(std::memcmp(d.m_lut.m_pRowTable[0], again.m_lut.m_pRowTable[0], sizeof(T) * 8192), 0);
}

}  // namespace
