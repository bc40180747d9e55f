// processChain's own stages: the idle gate, the garbage guard and non-finite samples,
// automatic levelling, the meters and the output limiter; and the sample-rate switch.

#include "engine/qelParamCodes.h"
#include "engine/road/qelRoadLimiter.h"
#include "qelRoadTestKit.h"
#include "support/qelTestLogRecorder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

namespace pc = qelParamCode;

template <typename Prec>
class RoadLevels : public qelRoadFixture<Prec> {};
TYPED_TEST_SUITE(RoadLevels, qelPrecisions);

struct GateCase {
  const char* name;
  float input;
  bool chainRuns;
};

// The idle threshold is -80 dB of the system's scale: exp(-80 / 8.656) = 9.687e-5.
const GateCase kGate[] = {
    {"Silence", 0.0f, false},
    {"WellBelow", 5e-5f, false},
    {"JustAbove", 1.2e-4f, true},
    {"Signal", 0.1f, true},
};

TYPED_TEST(RoadLevels, IdleGateSkipsTheChainBelowMinus80Db) {
  for (const GateCase& c : kGate) {
    SCOPED_TRACE(c.name);
    this->SetUp();
    auto* m = this->add(2);
    this->running();
    this->settle(c.input, c.input);
    // Drops the calls recorded while settling, so that only the measured block counts.
    m->calls.clear();
    const auto o = this->block(256, c.input, c.input);
    EXPECT_EQ(!m->calls.empty(), c.chainRuns);
    EXPECT_NEAR(o[0].back(), c.input, 1e-7f);  // passes out times the input gain (1)
    this->TearDown();
  }
}

TYPED_TEST(RoadLevels, ChainKeepsRunningUntilTheOutputMeterHasDecayed) {
  auto* m = this->add(2);
  this->running();
  for (int k = 0; k < 300; ++k) this->block(64, 0.5f, 0.5f);  // output meter at 0.5
  int blocksRun = 0;
  // The input is silent from here on, so only the decaying output meter keeps the chain running,
  // which leaves time for module tails. The cap of 200 ends the loop should the chain never stop.
  for (int k = 0; k < 200; ++k) {
    m->calls.clear();
    this->block(256, 0.0f, 0.0f);
    if (m->calls.empty()) break;
    ++blocksRun;
  }
  // The meter falls by 0.9 per block from 0.5 to below 9.687e-5: about 81 blocks.
  EXPECT_NEAR(blocksRun, 81, 3);
}

struct GarbageCase {
  const char* name;
  float spike;        // one input sample
  bool chainRuns;
  bool outputSilent;  // the whole block goes out as zeros
};

// The rows place the guard between 50 and 150, regardless of sign. Too large a value silences the
// whole block, while a NaN or an infinity is replaced at its own samples and the chain still runs.
const GarbageCase kGarbage[] = {
    {"BelowTheGuard", 50.0f, true, false},
    {"AboveTheGuard", 150.0f, false, true},
    {"NegativeAboveTheGuard", -150.0f, false, true},
    {"NaNIsSilence", std::numeric_limits<float>::quiet_NaN(), true, false},
    {"InfinityIsSilence", std::numeric_limits<float>::infinity(), true, false},
};

TYPED_TEST(RoadLevels, GarbageGuardAndNonFiniteInput) {
  for (const GarbageCase& c : kGarbage) {
    SCOPED_TRACE(c.name);
    this->SetUp();
    auto* m = this->add(2);
    this->running();
    this->settle(0.1f, 0.1f);
    // Taken before the spike, since a refused block must leave both meters where they were; a
    // raised meter would take many blocks to fall back.
    const auto dac = this->engine->m_dacLevel.load();
    const auto meter = this->engine->m_outputMeter.load();
    m->calls.clear();
    const int32_t frames = 256;
    std::vector<float> in(frames, 0.1f), o0(frames, -7.0f), o1(frames, -7.0f);
    // Four host samples, so the spike survives the double engine's low-pass.
    for (int32_t i = 100; i < 104; ++i) in[i] = c.spike;
    float* ins[2] = {in.data(), in.data()};
    float* outs[2] = {o0.data(), o1.data()};
    this->engine->processReplacing(ins, outs, frames);
    EXPECT_EQ(!m->calls.empty(), c.chainRuns);
    bool allZero = true, allFinite = true;
    float loudest = 0.0f;
    // The double engine's down-sampling filters still carry the previous block's tail
    // into the first samples.
    const int32_t from = TestFixture::kDouble ? frames / 2 : 0;
    for (int32_t i = 0; i < frames; ++i) {
      allZero = allZero && (i < from || std::fabs(o0[i]) < 1e-12f);
      allFinite = allFinite && std::isfinite(o0[i]);
      loudest = std::max(loudest, std::fabs(o0[i]));
    }
    EXPECT_TRUE(allFinite);
    if (c.outputSilent) {
      EXPECT_TRUE(allZero) << "the block never passes out amplified";
      // Also covers the first half of the double engine's block, which the zero check skips: the
      // old 0.1 signal may ring out there, but nothing louder.
      EXPECT_LT(loudest, 0.2f);
      EXPECT_EQ(this->engine->m_dacLevel.load(), dac);
      EXPECT_EQ(this->engine->m_outputMeter.load(), meter);
    } else {
      EXPECT_FALSE(allZero);
    }
    // Float engine only: in the double engine the filters spread neighbouring samples into this
    // position.
    if (!std::isfinite(c.spike) && !TestFixture::kDouble) {
      EXPECT_NEAR(o0[100], 0.0f, 1e-15f);  // silence plus the anti-denormal noise
    }
    this->TearDown();
  }
}

TYPED_TEST(RoadLevels, NonFiniteModuleOutputNeverLatchesTheLimiter) {
  using T = typename TestFixture::T;
  for (T bad : {std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::infinity()}) {
    this->SetUp();
    auto* m = this->add(2);
    this->engine->setOutputLimiter(true);
    this->running();
    this->settle(0.5f, 0.5f);
    // Spoils one sample of channel 0 in each call, after the input has already been checked, so
    // the stages behind the chain have to cope with it.
    m->effect = [bad](qelAlignedBuffer<T>* b, int32_t, int32_t) { b[0].pData[5] = bad; };
    const auto o = this->block(256, 0.5f, 0.5f);
    for (float v : o[0]) ASSERT_TRUE(std::isfinite(v));
    // The meter and the limiter gain carry over from block to block. The meter keeps 90 % of its
    // old reading, so a NaN that got in once would never leave.
    EXPECT_TRUE(std::isfinite(this->engine->getOutputLevelDb()));
    EXPECT_TRUE(std::isfinite(static_cast<double>(this->engine->m_limiterGain)));
    m->effect = nullptr;
    this->settle(0.5f, 0.5f);
    const auto after = this->block(256, 0.5f, 0.5f);
    // Both channels are checked although only channel 0 was spoiled, because they share one
    // limiter gain.
    EXPECT_NEAR(after[0].back(), 0.5f, 1e-5f);
    EXPECT_NEAR(after[1].back(), 0.5f, 1e-5f);
    this->TearDown();
  }
}

TYPED_TEST(RoadLevels, MetersSmoothTheBlockPeaks) {
  this->running();
  this->engine->setFloat(pc::kInputLevel, 6.0f);  // input gain exp(6 / 8.656)
  this->settle(0.25f, 0.25f);
  // On this scale 6 dB is a factor of almost exactly 2, so the input of 0.25 reads 0.5 behind the
  // gain. The first meter is taken ahead of the gain and stays at 0.25.
  const double gain = std::exp(6.0 / 8.656);
  // After many equal blocks the smoothed readings sit at the block peaks.
  for (int k = 0; k < 100; ++k) this->block(64, 0.25f, 0.25f);
  EXPECT_NEAR(this->engine->m_dacLevel.load(), 0.25, 1e-4);
  EXPECT_NEAR(this->engine->m_inputMeter.load(), 0.25 * gain, 1e-4);
  EXPECT_NEAR(this->engine->m_outputMeter.load(), 0.25 * gain, 1e-4);
  // Quiet blocks: 10 % of the new peak (the noise), 90 % of the old reading. The
  // first one still carries the double engine's interpolation from the last sample.
  this->block(64, 0.0f, 0.0f);
  const auto before = this->engine->m_dacLevel.load();
  this->block(64, 0.0f, 0.0f);
  EXPECT_NEAR(this->engine->m_dacLevel.load(), before * 0.9, before * 1e-4);
}

struct LevellingCase {
  const char* name;
  bool input;
  float signal;
  double firstBlockDb;  // level after the first block
  double finalDb;       // level it converges to
};

// new level = (-3 - hold dB) x 0.1 + level x 0.9, at most +16.
const LevellingCase kLevelling[] = {
    {"InputHalfScale", true, 0.5f, (-3.0 - std::log(0.5) * 8.656) * 0.1, -3.0 - std::log(0.5) * 8.656},
    {"InputQuietCappedAt16", true, 0.001f, (-3.0 - std::log(0.001) * 8.656) * 0.1, 16.0},
    {"OutputHalfScale", false, 0.5f, (-3.0 - std::log(0.5) * 8.656) * 0.1, -3.0 - std::log(0.5) * 8.656},
};

TYPED_TEST(RoadLevels, AutomaticLevellingTable) {
  for (const LevellingCase& c : kLevelling) {
    SCOPED_TRACE(c.name);
    this->SetUp();
    this->running();
    this->settle(c.signal, c.signal);
    // Noted before levelling is switched on, so the comparison at the end covers every block that
    // follows.
    const int headerRefreshes = this->notifier.headerRefreshes;
    const int32_t code = c.input ? pc::kInputLevel : pc::kOutputLevel;
    if (c.input) {
      // The level follows the held peak, so the hold has to start afresh or an earlier, louder
      // peak would set the target.
      this->engine->resetInputPeak();
      this->engine->setNormalizeInput(true);
    } else {
      this->engine->resetOutputPeak();
      this->engine->setNormalizeOutput(true);
    }
    EXPECT_FALSE(this->engine->takeLevelsChanged());
    this->block(256, c.signal, c.signal);
    float level = 0.0f;
    ASSERT_TRUE(this->engine->getFloat(code, &level));
    EXPECT_NEAR(level, c.firstBlockDb, 1e-3);
    // Reading the flag clears it, so one change is reported once; the second call must return
    // false.
    EXPECT_TRUE(this->engine->takeLevelsChanged());
    EXPECT_FALSE(this->engine->takeLevelsChanged());
    // The distance to the target shrinks by 0.9 per block, and after 300 blocks nothing measurable
    // of it is left.
    for (int k = 0; k < 300; ++k) this->block(64, c.signal, c.signal);
    ASSERT_TRUE(this->engine->getFloat(code, &level));
    EXPECT_NEAR(level, c.finalDb, 0.01);
    // The audio thread never posts to the GUI itself.
    EXPECT_EQ(this->notifier.headerRefreshes, headerRefreshes);
    this->TearDown();
  }
}

TYPED_TEST(RoadLevels, NonFiniteModuleOutputNeverLatchesOutputLevelling) {
  using T = typename TestFixture::T;
  for (T bad : {std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::infinity()}) {
    this->SetUp();
    auto* m = this->add(2);
    this->running();
    this->settle(0.5f, 0.5f);
    this->engine->resetOutputPeak();
    this->engine->setNormalizeOutput(true);
    m->effect = [bad](qelAlignedBuffer<T>* b, int32_t, int32_t) { b[0].pData[5] = bad; };
    this->block(256, 0.5f, 0.5f);
    m->effect = nullptr;
    float level = 0.0f;
    ASSERT_TRUE(this->engine->getFloat(pc::kOutputLevel, &level));
    // An infinite peak in the hold would pull the target to minus infinity, and a NaN would
    // survive in the 90 % share of the old level. Neither may reach the stored level.
    EXPECT_TRUE(std::isfinite(level));
    // Levelling goes on from the clean blocks that follow.
    for (int k = 0; k < 300; ++k) this->block(64, 0.5f, 0.5f);
    ASSERT_TRUE(this->engine->getFloat(pc::kOutputLevel, &level));
    EXPECT_NEAR(level, -3.0 - std::log(0.5) * 8.656, 0.01);
    this->TearDown();
  }
}

TYPED_TEST(RoadLevels, LimiterLampAndSwitch) {
  this->running();
  this->engine->setOutputLimiter(true);
  this->settle(0.1f, 0.1f);
  this->block(256, 1.5f, 1.5f);
  EXPECT_EQ(this->engine->getLimitLamp(), 1.0f);
  // The first quiet block of the double engine still starts from the loud sample.
  this->block(256, 0.1f, 0.1f);
  const double lamp = this->engine->getLimitLamp();
  this->block(256, 0.1f, 0.1f);
  const int32_t frames = 256 * TestFixture::kFactor;
  // The division drops the remainder. 256 processing samples give 4 + 1 = 5 steps, so the lamp
  // falls to about 0.951 of its value.
  const double release = std::pow(0.99, frames / 64 + 1);
  EXPECT_NEAR(this->engine->getLimitLamp(), lamp * release, 1e-6);
  const auto loud = this->block(256, 1.5f, 1.5f);
  // The limit is 0.75, with a little room for rounding. It holds from the first sample on, as the
  // gain cannot glide down when the block is loud from its start.
  for (float v : loud[0]) EXPECT_LE(std::fabs(v), 0.76f);
  this->engine->setOutputLimiter(false);
  this->block(256, 0.1f, 0.1f);
  // Switching off must also reset the lamp and the gain; a gain left below 1 would be picked up
  // again at the next switch-on.
  EXPECT_EQ(this->engine->getLimitLamp(), 0.0f);
  EXPECT_EQ(this->engine->m_limiterGain, 1);
}

TYPED_TEST(RoadLevels, SampleRateSwitchReprepares) {
  auto* m = this->add(2);
  qelTestLogRecorder log;
  // Setting the rate that is already in force must neither log nor prepare the modules again.
  this->engine->setExternalSampleRate(44100.0f);
  EXPECT_EQ(log.count(QEL_LOG_TEXTDUMP, "Switching samplerate"), 0);
  this->engine->setExternalSampleRate(48000.0f);
  EXPECT_TRUE(log.hasMessage("Switching samplerate from 44100.000000 Hz to 48000.000000 Hz", QEL_LOG_TEXTDUMP));
  EXPECT_EQ(log.count(QEL_LOG_TEXTDUMP, "Switching samplerate"), 1);
  // Modules are prepared at the internal rate, which is the host rate times the factor, while the
  // getter keeps reporting the host rate.
  EXPECT_EQ(m->preparedRate, 48000.0f * TestFixture::kFactor);
  EXPECT_TRUE(m->isPrepared());
  EXPECT_EQ(this->engine->getExternalSampleRate(), 48000.0f);
}

TYPED_TEST(RoadLevels, PreparingAnUntoldEngineRepairsOnlyWhatIsMissing) {
  using Engine = typename TestFixture::Engine;
  Engine fresh(&this->host);
  fresh.setExternalSampleRate(96000.0f);
  // Preparing fills in two channels because none were set, but keeps the 96,000 Hz it was given
  // and does not fall back to a default.
  EXPECT_TRUE(fresh.prepareProcessing());
  EXPECT_EQ(fresh.m_iChannels, 2);
  EXPECT_EQ(fresh.getExternalSampleRate(), 96000.0f);
  fresh.setChannels(1);
  EXPECT_EQ(fresh.m_iChannels, 1);
}

// The limiter on its own, on a block of known samples.
template <typename T>
class RoadLimiter : public ::testing::Test {};
using LimiterTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(RoadLimiter, LimiterTypes);

TYPED_TEST(RoadLimiter, ReleaseFactorPerBlockLength) {
  using L = qelRoadLimiter<TypeParam>;
  const double tol = std::is_same_v<TypeParam, float> ? 1e-6 : 1e-12;
  // The exponent is the whole number of 64-sample units plus one: 63 frames give 0.99, 64 give
  // 0.9801 and an empty block still counts as one step.
  for (int32_t frames : {0, 63, 64, 256, 1024}) {
    EXPECT_NEAR(L::releaseFactor(frames), std::pow(0.99, frames / 64 + 1), tol) << frames;
  }
}

TYPED_TEST(RoadLimiter, LoudBlockReachesTheTargetAtItsPeak) {
  using T = TypeParam;
  std::vector<T> c0(64, T(0.5)), c1(64, T(0.2));
  // The peak sits in the second channel while the first stays quiet, which shows that one gain,
  // 0.75 / 1.5 = 0.5, is applied to both.
  c1[40] = T(1.5);
  T gain = 1, lamp = 0;
  qelRoadLimiter<T>::process(c0.data(), c1.data(), 64, T(1.5), T(0.95), gain, lamp);
  EXPECT_EQ(lamp, 1);
  EXPECT_NEAR(gain, 0.5, 1e-6);
  EXPECT_NEAR(c1[40], 0.75, 1e-6);
  EXPECT_NEAR(c0[63], 0.25, 1e-6);
  EXPECT_NEAR(c0[0], 0.5, 1e-6);  // the half cosine starts at the old gain
  // The samples of c0 are equal on the way in, so they trace the gain itself: it may only fall
  // until it meets the peak.
  for (int i = 1; i < 40; ++i) EXPECT_LE(c0[i], c0[i - 1]);
}

TYPED_TEST(RoadLimiter, LoudestFirstSampleDropsAtOnce) {
  using T = TypeParam;
  std::vector<T> c0(16, T(0.5));
  c0[0] = T(1.0);
  T gain = 1, lamp = 0;
  // A null second channel means mono. With the peak at sample 0 there is no room for a glide, so
  // the whole block is scaled by 0.75 from the start.
  qelRoadLimiter<T>::process(c0.data(), nullptr, 16, T(1.0), T(0.95), gain, lamp);
  EXPECT_NEAR(c0[0], 0.75, 1e-6);
  EXPECT_NEAR(c0[15], 0.375, 1e-6);
}

// The double engine's limiter keeps its half cosine in double precision: the
// constants 3.1415 and 0.5 are not single-precision values there.
TEST(RoadLimiterDouble, HalfCosineInDoublePrecision) {
  std::vector<double> c0(64, 0.5);
  // With the peak at sample 32 the glide spans 32 steps, which is the divisor in the expected
  // curve.
  c0[32] = 1.5;
  double gain = 1, lamp = 0;
  qelRoadLimiter<double>::process(c0.data(), nullptr, 64, 1.5, 0.95, gain, lamp);
  for (int i : {1, 8, 16, 24, 31}) {
    // The weight w runs from 1 at the old gain to nearly 0 at the new one. At sample 16 it is
    // about 0.5, giving a gain of 0.75 and an output of 0.375. Using more digits of pi would shift
    // that sample by about 6e-6, far outside the tolerance.
    const double w = (std::cos(i * (3.1415 / 32)) + 1) * 0.5;
    EXPECT_NEAR(c0[static_cast<size_t>(i)], 0.5 * (w + (1 - w) * 0.5), 1e-13) << i;
  }
}

struct RecoveryCase {
  const char* name;
  double g0;       // gain at the start of the block
  double peak;     // output peak of the block
  double release;
  double expectedGain;
  double lampFactor;
};

// Computes the expected gain after a quiet block. 0.75 / g0 is the peak that the old gain stands
// for, and it is blended towards 0.7425. For g0 = 0.5 and r = 0.95 that gives 0.0371 + 1.425 =
// 1.4621 and a gain of 0.513. As 0.7425 lies just below 0.75, the gain can pass 1 and is cut
// there, so it arrives at 1 instead of only approaching it.
double recovered(double g0, double r) {
  const double p = 0.7425 * (1 - r) + (0.75 / g0) * r;
  return std::min(1.0, 0.75 / p);
}

// A peak of exactly 0.75 already counts as quiet. A gain of NaN or zero cannot be used in the
// division by g0, so those rows expect a reset to 1.
const RecoveryCase kRecovery[] = {
    {"HalfGainRecovers", 0.5, 0.1, 0.95, recovered(0.5, 0.95), 0.95},
    {"NearlyFullGain", 0.999, 0.1, 0.95, recovered(0.999, 0.95), 0.95},
    {"SlowReleaseReachesOne", 0.9999, 0.1, 0.001, 1.0, 0.001},
    {"ExactThresholdCountsAsQuiet", 0.5, 0.75, 0.95, recovered(0.5, 0.95), 0.95},
    {"RestingLimiterLeavesTheBlock", 1.0, 0.3, 0.95, 1.0, 0.95},
    {"NaNGainResetsToOne", std::nan(""), 0.3, 0.95, 1.0, 0.95},
    {"ZeroGainResetsToOne", 0.0, 0.3, 0.95, 1.0, 0.95},
};

TYPED_TEST(RoadLimiter, RecoveryBelowTheThreshold) {
  using T = TypeParam;
  for (const RecoveryCase& c : kRecovery) {
    SCOPED_TRACE(c.name);
    std::vector<T> c0(128, static_cast<T>(c.peak));
    T gain = static_cast<T>(c.g0), lamp = T(0.5);
    qelRoadLimiter<T>::process(c0.data(), nullptr, 128, static_cast<T>(c.peak), static_cast<T>(c.release), gain,
                               lamp);
    EXPECT_NEAR(gain, c.expectedGain, 1e-5);
    EXPECT_NEAR(lamp, 0.5 * c.lampFactor, 1e-6);
    // The last sample must already carry the gain that is handed on, so that the next block joins
    // without a step.
    EXPECT_NEAR(c0[127], c.peak * c.expectedGain, 1e-5);
    // The negated comparison is true for NaN as well as for 1, so both rows must leave the samples
    // bit for bit as they were. The zero-gain row and the rows that start just below 1 are left
    // out, as their first sample may differ.
    if (c.expectedGain == 1.0 && !(c.g0 < 1.0)) {
      EXPECT_EQ(c0[0], static_cast<T>(c.peak));  // not touched at all
    }
  }
}

}  // namespace
