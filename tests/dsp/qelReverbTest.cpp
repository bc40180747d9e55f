/*
 * Tests the reverb tank, a bank of combs and allpasses with shared feedback, and the modulated
 * delay voice between two low-passes. Tank tests compare ring sizes and tap distances with tables
 * scaled from 44.1 kHz, then follow decay settings into the feedback and the tail. Voice tests
 * check the values derived by setup() and then run signals to show that the swept read stays
 * inside the ring. Order matters in both: setup comes first, then decay or reset, then samples.
 */
#include "dsp/reverb/qelcReverbchannel.h"
#include "dsp/reverb/qelcReverbchannelCore.h"
#include "qelBlocksTestEngines.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

template <typename E>
class ReverbTank : public ::testing::Test {};
TYPED_TEST_SUITE(ReverbTank, qelEngines);

// Distance from writer to reader around the ring. Equal indices mean a delay of the whole ring,
// not none.
template <typename T, int P>
int32_t tapOf(const qelcAllpass<T, P>& el) {
  const int32_t d = (el.inputWrite - el.inputRead + el.size) % el.size;
  return d == 0 ? el.size : d;
}

// One expected tank per sample rate and stereo spread; the taps move with the spread, the ring
// sizes do not.
struct TankRow {
  const char* name;
  double fs;
  double spreadIndex;
  int32_t combRing[8];
  int32_t allpassRing[4];
  int32_t combTap[8];
  int32_t allpassTap[4];
};

// Taps scale with the rate and are cut to whole samples: 1116 * 48000 / 44100 = 1214.7 becomes
// 1214, and the ring adds 40, giving 1254. Spread 1 moves neighbouring taps in opposite directions
// by 20 samples at 44.1 kHz, so 1116 becomes 1136 and 1188 becomes 1168. At 48 kHz the shift is
// 21.
const TankRow kTankRows[] = {
    {"44k1 plain", 44100, 0, {1156, 1228, 1317, 1396, 1462, 1531, 1597, 1657}, {596, 481, 381, 265},
     {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}, {556, 441, 341, 225}},
    {"44k1 spread", 44100, 1, {1156, 1228, 1317, 1396, 1462, 1531, 1597, 1657}, {596, 481, 381, 265},
     {1136, 1168, 1297, 1336, 1442, 1471, 1577, 1597}, {576, 421, 361, 205}},
    {"48k plain", 48000, 0, {1254, 1333, 1429, 1515, 1587, 1662, 1734, 1800}, {645, 520, 411, 284},
     {1214, 1293, 1389, 1475, 1547, 1622, 1694, 1760}, {605, 480, 371, 244}},
    {"48k spread", 48000, 1, {1254, 1333, 1429, 1515, 1587, 1662, 1734, 1800}, {645, 520, 411, 284},
     {1235, 1272, 1410, 1455, 1568, 1601, 1715, 1739}, {626, 459, 392, 224}},
};

TYPED_TEST(ReverbTank, RingsAndTaps) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  for (const TankRow& row : kTankRows) {
    qelcReverbchannel<T, P> ch;
    ch.setupTank(T(row.fs), T(1), T(row.spreadIndex));
    // The literal is a float on purpose: the double engine holds 0.3 rounded to single precision,
    // and T(0.3) would not compare equal.
    EXPECT_EQ(ch.feedback, T(0.3f)) << row.name;
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(ch.comb[i]->size, row.combRing[i]) << row.name << " comb " << i;
      EXPECT_EQ(tapOf(*ch.comb[i]), row.combTap[i]) << row.name << " comb " << i;
      EXPECT_EQ(ch.comb[i]->g, T(0.3f));
    }
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(ch.allpass[j]->size, row.allpassRing[j]) << row.name << " allpass " << j;
      EXPECT_EQ(tapOf(*ch.allpass[j]), row.allpassTap[j]) << row.name << " allpass " << j;
    }
  }
}

// Above four times 44.1 kHz the stereo offset outgrows the usual ring margin; every tap must still
// lie inside its ring, and running the tank must stay in bounds.
TYPED_TEST(ReverbTank, HighRatesStayInsideRings) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    double fs;
    int32_t comb0Tap;
    int32_t comb0Ring;
  };
  // At 176.4 kHz the first comb wants 4 * 1116 + 4 * 20 = 4544 samples, but its ring has 4504, so
  // the tap stops at the ring size.
  for (const Row& row : {Row{176400, 4504, 4504}, Row{192000, 4900, 4900}}) {
    qelcReverbchannel<T, P> ch;
    ch.setupTank(T(row.fs), T(2), T(1));
    EXPECT_EQ(tapOf(*ch.comb[0]), row.comb0Tap) << row.fs;
    EXPECT_EQ(ch.comb[0]->size, row.comb0Ring) << row.fs;
    for (auto& c : ch.comb) EXPECT_LE(tapOf(*c), c->size);
    for (auto& a : ch.allpass) EXPECT_LE(tapOf(*a), a->size);
    T energy = 0;
    // 20000 samples take the indices round this ring more than four times, so the wrap is
    // exercised as well.
    for (int n = 0; n < 20000; ++n) energy += std::abs(ch.process(n == 0 ? T(1) : T(0), 8, 4, false));
    EXPECT_GT(energy, T(0));
    EXPECT_TRUE(std::isfinite(energy));
  }
}

// Feedback is 0.3 * decay, held between 0.05 and 0.95. A decay of 2 gives 0.6, while 3.5 would
// give 1.05 and is cut to 0.95, because a loop gain of 1 or more would never die away. The
// allpasses take the same coefficient as the combs.
TYPED_TEST(ReverbTank, FeedbackFromDecay) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcReverbchannel<T, P> ch;
  ch.setupTank(T(44100), T(1), T(0));
  struct Row {
    double decay, feedback;
  };
  for (const Row& r : {Row{0, 0.05f}, Row{2, 0.6f}, Row{3.5, 0.95f}, Row{-4, 0.05f}}) {
    ch.setDecay(T(r.decay));
    EXPECT_NEAR(ch.feedback, T(r.feedback), 1e-6) << r.decay;
    EXPECT_EQ(ch.allpass[3]->g, ch.feedback);
  }
}

// The expected decays fit 0.482 * ln(1 + length / 3) with the length in ms: 300 gives 0.482 *
// 4.615 = 2.22, and feedback 0.67. At 3000 the decay of 3.33 would give 0.999, so the upper limit
// applies.
TEST(ReverbLength, LogarithmicMapping) {
  struct Row {
    float length;
    double decay, feedback;
  };
  for (const Row& r : {Row{0, 0, 0.05}, Row{300, 2.22, 0.67}, Row{1000, 2.80, 0.84}, Row{3000, 3.33, 0.95}}) {
    const double decay = qelcReverbchannel<double, 1>::decayFromLength(r.length);
    EXPECT_NEAR(decay, r.decay, 0.005) << r.length;
    qelcReverbchannel<double, 1> ch;
    ch.setupTank(44100, 0.001 * r.length, 0);
    // Comes after setupTank(), which sets a feedback of its own from its decay argument.
    ch.setDecay(decay);
    EXPECT_NEAR(ch.feedback, r.feedback, 0.005) << r.length;
  }
  EXPECT_FLOAT_EQ((qelcReverbchannel<float, 0>::decayFromLength(3000)), 3.33f);
}

// From -3 ms down the law's logarithm would see a non-positive number; the coefficient
// would then be NaN and pass the decay's limits for good. Such lengths count as 0.
TEST(ReverbLength, LengthsBelowZeroCountAsZero) {
  // The -0.5 still has a valid logarithm, but a negative one, and it must come out as 0 too.
  for (float length : {-3.0f, -5.0f, -1e30f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ((qelcReverbchannel<double, 1>::decayFromLength(length)), 0.0) << length;
    qelcReverbchannel<float, 0> ch;
    ch.setupTank(44100.0f, 1.0f, 0.0f);
    ch.setDecay(qelcReverbchannel<float, 0>::decayFromLength(length));
    EXPECT_EQ(ch.feedback, 0.05f) << length;
    EXPECT_EQ(ch.comb[2]->g, 0.05f);
  }
}

TYPED_TEST(ReverbTank, InputLowpassCorner) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    double fs, corner;
  };
  // The corner is 15 kHz, or 0.49 fs where that is lower: 10804.5 Hz at 22.05 kHz.
  for (const Row& r : {Row{44100, 15000}, Row{22050, 0.49f * 22050}, Row{96000, 15000}}) {
    qelcReverbchannel<T, P> ch;
    ch.setupTank(T(r.fs), T(1), T(0));
    EXPECT_NEAR(ch.lowpass.frequency, T(r.corner), 1e-2) << r.fs;
    EXPECT_EQ(ch.lowpass.type, 4);
  }
}

TYPED_TEST(ReverbTank, TailSettlesToExactZeroAndSurvivesRetune) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcReverbchannel<T, P> ch;
  ch.setupTank(T(44100), T(1), T(1));
  std::vector<T> out;
  // 3000 samples are longer than the longest tap, so the tail is already circulating when the
  // decay changes.
  for (int n = 0; n < 3000; ++n) out.push_back(ch.process(n < 10 ? T(1) : T(0), 6, 3, false));
  ch.setDecay(T(3));  // mid-tail: the rings keep their contents
  T afterRetune = 0;
  for (int n = 0; n < 2000; ++n) afterRetune += std::abs(ch.process(T(0), 6, 3, false));
  EXPECT_GT(afterRetune, T(0));
  ch.setDecay(T(0));
  T last = 1;
  // Sums blocks of 100 magnitudes and stops at the first block that is exactly 0. Starting last at
  // 1 lets the loop begin, and the bound of 400000 blocks ends it if the tail never dies.
  for (int n = 0; n < 400000 && last != T(0); ++n) {
    last = T(0);
    for (int k = 0; k < 100; ++k) last += std::abs(ch.process(T(0), 8, 4, false));
  }
  EXPECT_EQ(last, T(0));
}

// ---- the modulated voice ----

template <typename E>
class ReverbVoice : public ::testing::Test {};
TYPED_TEST_SUITE(ReverbVoice, qelEngines);

// The ring holds fs / 40 samples, 25 ms, cut to a whole number: 1102 at 44.1 kHz. The step is 256
// * rate / fs table positions per sample. The ratio is 0.06 * depth / (1 + rate / 2), held between
// 0 and 1, so depth 10 at 1.2 Hz gives 0.6 / 1.6. A NaN rate counts as 0.5 Hz, hence 128 / 44100
// and the divisor 1.25.
TYPED_TEST(ReverbVoice, SetupValues) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* name;
    double fs;
    float rate, depth;
    int32_t length;
    double step, ratio;
  };
  const Row rows[] = {
      {"44k1", 44100, 1.2f, 10, 1102, 256 * 1.2f / 44100.0, 0.6 / 1.6},
      {"48k", 48000, 1.2f, 0, 1200, 256 * 1.2f / 48000.0, 0},
      {"96k", 96000, 0, 5, 2400, 0, 0.3},
      {"deep", 44100, 1.2f, 1000, 1102, 256 * 1.2f / 44100.0, 1},
      {"nan rate", 44100, nan, 1, 1102, 128 / 44100.0, 0.06 / 1.25},
      {"negative depth", 44100, 1.2f, -20, 1102, 256 * 1.2f / 44100.0, 0},
      {"negative depth 176k4", 176400, 1.2f, -3, 4410, 256 * 1.2f / 176400.0, 0},
  };
  for (const Row& r : rows) {
    qelcReverbchannelCore<T, P> v;
    EXPECT_FALSE(v.isPrepared());
    const qelVoiceParams params{r.rate, r.depth, {}};
    v.setup(T(r.fs), &params);
    EXPECT_TRUE(v.isPrepared());
    EXPECT_EQ(v.m_length, r.length) << r.name;
    EXPECT_EQ(v.m_buffer[1].iLength, r.length) << r.name;
    EXPECT_NEAR(v.m_step, r.step, 1e-7) << r.name;
    EXPECT_NEAR(v.m_ratio, r.ratio, 1e-6) << r.name;
  }
}

// The stored depth is 0.03 times the given word and keeps its sign: -7 gives -0.21. Only the ratio
// is stopped at 0, and the ring length must not change.
TYPED_TEST(ReverbVoice, DepthUpdatesOnlyTheSweep) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcReverbchannelCore<T, P> v;
  const qelVoiceParams params{1.2f, 0, {}};
  v.setup(T(44100), &params);
  struct Row {
    double word, depth, ratio;
  };
  for (const Row& r : {Row{5, 0.15, 0.3 / 1.6}, Row{1, 0.03, 0.06 / 1.6}, Row{0, 0, 0}, Row{-7, -0.21, 0}}) {
    v.setDepth(T(r.word));
    EXPECT_NEAR(v.m_depth, r.depth, 1e-7);
    EXPECT_NEAR(v.m_ratio, r.ratio, 1e-7);
    EXPECT_EQ(v.m_length, 1102);
  }
}

// A negative depth would put the read position ahead of the writer, outside the ring.
TYPED_TEST(ReverbVoice, NegativeDepthReadsInsideTheRing) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  for (double fs : {44100.0, 176400.0}) {
    qelcReverbchannelCore<T, P> v;
    const qelVoiceParams params{1.2f, -40.0f, {}};
    v.setup(T(fs), &params);
    v.reset(2, T(1));
    // Both channels are fed at every step, since each has its own phase and ring.
    for (int n = 0; n < 3000; ++n)
      for (int c = 0; c < 2; ++c) ASSERT_TRUE(std::isfinite(static_cast<double>(v.processSample(c, T(std::sin(n * 0.2)))))) << n;
  }
}

// With ratio 0 the delay vanishes, leaving the input and output low-passes. The voice runs on
// channel 1 and the reference filters on channel 0; the results still match bit for bit, as
// channels differ only in their histories.
TYPED_TEST(ReverbVoice, NoDepthIsTheTwoLowpassesInSeries) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcReverbchannelCore<T, P> v;
  const qelVoiceParams params{1.2f, 0, {}};
  v.setup(T(48000), &params);
  qelcGenfilter<T, P> a, b;
  a.setAntiAliasLowpass(T(48000));
  b.setAntiAliasLowpass(T(48000));
  for (int n = 0; n < 500; ++n) {
    // The extra 1 at n = 7 adds a click, so more than the sine's single frequency is compared.
    const T x = T(std::sin(n * 0.3) + (n == 7 ? 1 : 0));
    EXPECT_EQ(v.processSample(1, x), b.processBiquad(a.processBiquad(x, 0), 0)) << n;
  }
}

// Rate 0 holds the delay at m_ratio * 0.45 * L: an impulse comes out that late.
TYPED_TEST(ReverbVoice, FixedDelayWithoutRate) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcReverbchannelCore<T, P> v;
  const qelVoiceParams params{0, 1000, {}};  // ratio capped at 1
  v.setup(T(44100), &params);
  EXPECT_EQ(v.m_ratio, T(1));
  // 0.45 * 1102 is 495.9 samples. The tolerance of 3 leaves room for the low-passes, which delay
  // and widen the peak.
  const double delay = 0.45 * 1102;
  int peakAt = -1;
  T peak = 0;
  for (int n = 0; n < 1102; ++n) {
    const T y = std::abs(v.processSample(0, n == 0 ? T(1) : T(0)));
    if (y > peak) peak = y, peakAt = n;
  }
  EXPECT_NEAR(peakAt, delay, 3);
}

// reset() clears the rings and places the phases but keeps the filter histories. Spread 1 puts
// channel 1 half a table ahead, 128 of 256 positions, and spread 0 puts both channels together.
TYPED_TEST(ReverbVoice, ResetSpreadAndSecondSetup) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcReverbchannelCore<T, P> v;
  const qelVoiceParams params{1.2f, 10, {}};
  v.setup(T(44100), &params);
  // Alternating channels gives each one 150 samples, so there is real content to clear.
  for (int n = 0; n < 300; ++n) v.processSample(n % 2, T(0.5));
  v.reset(2, T(1));
  EXPECT_EQ(v.m_phase[1], T(128));
  EXPECT_EQ(v.m_phase[0], T(0));
  EXPECT_EQ(v.m_channels, 2);
  for (int i = 0; i < v.m_length; ++i) ASSERT_EQ(v.m_buffer[0].pData[i], T(0));
  EXPECT_NE(v.m_inputLowpass.y1[0], T(0));  // filter histories are kept
  v.reset(1, T(0));
  EXPECT_EQ(v.m_phase[1], T(0));

  // A second setup() resizes the ring for the new rate, yet the filter memory carries over
  // unchanged. The channel count goes back to 0 from the 1 set by reset().
  const T history = v.m_outputLowpass.y1[0];
  v.setup(T(48000), &params);
  EXPECT_EQ(v.m_length, 1200);
  EXPECT_EQ(v.m_outputLowpass.y1[0], history);
  EXPECT_EQ(v.m_channels, 0);
}

TYPED_TEST(ReverbVoice, SweepStaysInsideRing) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcReverbchannelCore<T, P> v;
  // The step is 256 * 2000 / 44100 = 11.6 positions, so each channel's phase wraps about every 22
  // of its samples. It must land in 0 to below 256 each time, or the table lookup would leave the
  // table.
  const qelVoiceParams params{2000, 1000, {}};  // fast and deep
  v.setup(T(44100), &params);
  v.reset(2, T(1));
  for (int n = 0; n < 50000; ++n) {
    const T y = v.processSample(n & 1, T(std::sin(n * 0.01)));
    ASSERT_TRUE(std::isfinite(y));
    ASSERT_GE(v.m_phase[n & 1], T(0));
    ASSERT_LT(v.m_phase[n & 1], T(256));
  }
}

}  // namespace
