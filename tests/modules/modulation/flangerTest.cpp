// The flanger module: block, codes with their stage ratios, preparation, sound and
// stored values that would read outside the rings.

#include "modules/modulation/flanger.h"
#include "engine/qelParamCodes.h"
#include "qelModulationTestKit.h"

#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

// Checks a flanger made of two delay stages per channel, where most knobs set both stages and
// stage 2 gets a fixed share of the value. Tests change parameters either through the codes or by
// writing the block directly, then read the stored block, the live stages or the sound. Values
// written to the block reach the stages at prepare, while codes set after a prepare act at once.
// The last tests play tones at a normal and a high sample rate.
template <typename T, int P>
using Rig = qelModulationRig<flanger, T, P>;
using DRig = Rig<double, 1>;

}  // namespace

TEST(Flanger, DefaultsReadBack) {
  DRig r;
  EXPECT_EQ(r.module->getChunkSize(), 724);
  EXPECT_STREQ(r.module->getTypeName(), "flanger");
  EXPECT_EQ(r.module->getCategory(), 5);
  EXPECT_EQ(r.module->getDefaultChannels(), 1);
  const int32_t codes[] = {pc::kDelay, pc::kFeedback,     pc::kSpeed,         pc::kDepth,       pc::kMix,
                           pc::kMix2,  pc::kEffectOutput, pc::kStereoWidth, pc::kFilterColoring};
  // The feedback knob reads back as the stored value divided by 0.9, so a stored 6 appears as
  // 6.667.
  const float values[] = {5.0f, 6.0f / 0.9f, 0.5f, 6.0f, 100.0f, 45.0f, 0.0f, 9.0f, 5.0f};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(r.get(codes[k]), values[k], 1e-5) << codes[k];
  // A marker value: a refused get must leave the caller's variable untouched.
  float v = 3.0f;
  // The module switch is the host's, and the code after the colouring is free.
  for (int32_t code : {pc::kModuleOn, pc::kFilterColoring + 1}) {
    EXPECT_EQ(r.module->getFloat(code, &v), 0);
    EXPECT_EQ(r.module->setFloat(code, 1.0f), 0);
  }
  EXPECT_EQ(v, 3.0f);

  const qelFlangerState& b = r.module->state();
  // Stage 2 follows from the knobs: speed 0.5 * 0.542 = 0.271, depth 6 * 0.67 = 4.02 and delay 5 *
  // 0.39 = 1.95. Its feedback is stage 1's stored 6 times -0.85, so the two stages feed back with
  // opposite signs.
  EXPECT_FLOAT_EQ(b.stage2.speed, 0.271f);
  EXPECT_FLOAT_EQ(b.stage2.depth, 4.02f);
  EXPECT_FLOAT_EQ(b.stage2.feedback, -5.1f);
  EXPECT_FLOAT_EQ(b.stage2.delay, 1.95f);
  EXPECT_EQ(b.stage2.mix, 45.0f);
  EXPECT_EQ(b.stage2.width, 9.0f);
  EXPECT_EQ(b.stage1.tonestackRecord.iType, 1);
  EXPECT_EQ(b.stage2.tonestackRecord.iType, 0);
  EXPECT_EQ(b.stage1.tonestackRecord.fTreble, 8.0f);
  EXPECT_EQ(b.stage2.tonestackRecord.fMid, 10.0f);
  EXPECT_EQ(b.stage2.colorFilter3.settings.type, 3);
  EXPECT_EQ(b.stage1.colorFilter2.settings.gain, 0.0f);
}

TEST(Flanger, CodesStoreWithTheirRatios) {
  DRig r;
  // The setters below are checked on the running stages too, so these have to be built first.
  r.module->prepare();
  // The record as a get or a preset out gives it back after each set.
  const auto b = [&]() -> const qelFlangerState& { return r.module->state(); };
  r.module->setFloat(pc::kFeedback, 10.0f);
  // Knob 10 stores 9 for stage 1 and 9 * -0.85 = -7.65 for stage 2. The live coefficient is the
  // stored value times 0.095, which keeps its size below 1: 0.855 and -0.72675.
  EXPECT_FLOAT_EQ(b().stage1.feedback, 9.0f);
  EXPECT_FLOAT_EQ(b().stage2.feedback, -7.65f);
  EXPECT_FLOAT_EQ(r.get(pc::kFeedback), 10.0f);
  EXPECT_FLOAT_EQ(r.module->stage1(1).m_fFeedback, 0.855f);
  EXPECT_FLOAT_EQ(r.module->stage2(0).m_fFeedback, -0.72675f);
  r.module->setFloat(pc::kSpeed, 10.0f);
  EXPECT_FLOAT_EQ(b().stage1.speed, 2.0f);
  EXPECT_FLOAT_EQ(b().stage2.speed, 5.42f);
  EXPECT_FLOAT_EQ(r.get(pc::kSpeed), 10.0f);
  r.module->setFloat(pc::kDelay, 100.0f);
  EXPECT_FLOAT_EQ(b().stage2.delay, 39.0f);
  // The delay is in milliseconds: 100 ms at 44.1 kHz is 4410 samples, and stage 2's 39 ms is
  // 1719.9, so fractions of a sample are kept.
  EXPECT_NEAR(r.module->stage1(0).m_fBaseDelay, 4410.0f, 1e-2);
  EXPECT_NEAR(r.module->stage2(1).m_fBaseDelay, 1719.9f, 1e-2);
  r.module->setFloat(pc::kDepth, 10.0f);
  // Entry 64 is a quarter of the way through the 256-step sweep, at its peak. Stage 2 reaches 67
  // where stage 1 reaches 100, the 0.67 depth ratio.
  EXPECT_NEAR(r.module->stage1(0).m_lfo.table[64], 100.0, 1e-4);
  EXPECT_NEAR(r.module->stage2(0).m_lfo.table[64], 67.0, 1e-4);
  r.module->setFloat(pc::kMix, 20.0f);
  // The live mix is the knob divided by 200, so 20 gives 0.1 and stage 2's untouched 45 gives
  // 0.225.
  EXPECT_FLOAT_EQ(r.module->stage1(0).m_fMix, 0.1f);
  EXPECT_FLOAT_EQ(r.module->stage2(0).m_fMix, 0.225f) << "mix 1 leaves stage 2 alone";
  r.module->setFloat(pc::kMix2, 60.0f);
  EXPECT_FLOAT_EQ(r.module->stage2(1).m_fMix, 0.3f);
  EXPECT_FLOAT_EQ(r.module->stage1(1).m_fMix, 0.1f);
  const struct {
    float dB;
    double gain;
  } levels[] = {{-16.0f, 0.1114}, {0.0f, 0.7071}, {16.0f, 4.490}};
  // The gain is exp((dB - 3) / 8.656), so the knob's 0 is 3 dB down: exp(-0.3466) = 0.7071.
  for (const auto& l : levels) {
    r.module->setFloat(pc::kEffectOutput, l.dB);
    EXPECT_NEAR(r.module->outputGain(), l.gain, 1e-3) << l.dB;
  }
  // A level whose gain overflows sounds as the top of the knob; the block keeps it.
  r.module->setFloat(pc::kEffectOutput, 3e38f);
  EXPECT_EQ(b().outputLevel, 3e38f);
  EXPECT_NEAR(r.module->outputGain(), 4.490, 1e-3);
}

TEST(Flanger, PrepareFromTheBlock) {
  DRig r;
  r.module->prepare();
  for (int c = 0; c < 2; ++c) {
    // Each ring holds 0.2 s, 8820 samples at 44.1 kHz, whatever delay is set.
    EXPECT_EQ(r.module->stage1(c).m_iLength, 8820);
    EXPECT_EQ(r.module->stage2(c).m_iLength, 8820);
  }
  // The phase runs over 256 steps per sweep, so increment * rate / 256 is the sweep rate in Hz.
  // Stage 2 runs 2.71 times as fast as stage 1, the ratio of their stored speeds.
  EXPECT_NEAR(r.module->stage1(0).m_phaseInc * 44100.0 / 256.0, 0.0775, 1e-4);
  EXPECT_NEAR(r.module->stage2(0).m_phaseInc * 44100.0 / 256.0, 0.2101, 1e-4);
  // Channel 1 starts ahead by 12.8 steps per unit of width, 12.8 * 9 = 115.2, while channel 0
  // starts at 0.
  EXPECT_NEAR(r.module->stage1(1).m_phase, 115.2, 1e-4);
  EXPECT_EQ(r.module->stage1(0).m_phase, 0.0);

  // The output low-pass: 5500 Hz, or 0.49 fs at low rates.
  for (float rate : {44100.0f, 8000.0f}) {
    DRig q(rate);
    q.module->prepare();
    // At 8000 Hz the limit is 3920 Hz, below 5500, so the second rate exercises the cap. Without
    // it the corner would lie above half the sample rate.
    const double w = static_cast<double>(6.283f) * std::min(5500.0, static_cast<double>(0.49f) * rate) / rate;
    // Adding the full sin(w) corresponds to a Q of 0.5 in the usual biquad low-pass form; the
    // three coefficients below are divided by this term.
    const double a0 = 1.0 + std::sin(w);
    EXPECT_NEAR(q.module->outputFilter().c0, (1.0 - std::cos(w)) / 2.0 / a0, 1e-4) << rate;
    EXPECT_NEAR(q.module->outputFilter().d1, -2.0 * std::cos(w) / a0, 1e-4) << rate;
    EXPECT_NEAR(q.module->outputFilter().d2, (1.0 - std::sin(w)) / a0, 1e-4) << rate;
  }
}

TEST(Flanger, BothMixesZeroIsTheOutputStageOnly) {
  DRig r;
  r.module->setFloat(pc::kMix, 0.0f);
  r.module->setFloat(pc::kMix2, 0.0f);
  r.module->prepare();
  // A constant input passes a low-pass unchanged once it has settled, so the last of 20000 samples
  // shows the output gain alone, exp(-3 / 8.656) = 0.7071.
  const auto y = r.play(std::vector<double>(20000, 1.0));
  EXPECT_NEAR(y.back(), std::exp(-3.0 / 8.656), 1e-4);
}

// Delays and depths past the rings and a sweep rate that would spin the fold, from the
// block and through the codes, at 44.1 and 176.4 kHz.
TEST(Flanger, StoredValuesThatWouldReadOutsideTheRing) {
  struct Case {
    float delay, depth, speed;
  };
  const Case cases[] = {{5000.0f, 6.0f, 0.1f}, {5.0f, 1e7f, 0.1f}, {5.0f, -40.0f, 0.1f}, {150.0f, 8.0f, 1e30f}};
  for (float rate : {44100.0f, 176400.0f}) {
    for (const Case& c : cases) {
      DRig r(rate);
      qelFlangerState& b = r.module->state();
      // Writing the block bypasses the knob ratios, so both stages get the full extreme value.
      // Through the codes below, stage 2 gets its share: a delay of 5000 becomes 1950 ms, still
      // far beyond the 200 ms ring.
      for (qelChorusVoiceSettings* s : {&b.stage1, &b.stage2}) {
        s->delay = c.delay;
        s->depth = c.depth;
        s->speed = c.speed;
      }
      r.module->prepare();
      const auto x = qelModulationTone<double>(3000, rate);
      // The ring check comes after playing, so it sees the read position that the sweep has
      // reached.
      EXPECT_TRUE(qelAllFinite(r.play(std::vector<std::vector<double>>{x, x})[1]));
      for (int v = 0; v < 2; ++v) {
        qelExpectReadInsideRing(r.module->stage1(v));
        qelExpectReadInsideRing(r.module->stage2(v));
      }
      DRig live(rate);
      live.module->prepare();
      live.module->setFloat(pc::kDelay, c.delay);
      live.module->setFloat(pc::kDepth, c.depth);
      live.module->setFloat(pc::kSpeed, c.speed);
      EXPECT_TRUE(qelAllFinite(live.play(x)));
      for (int v = 0; v < 2; ++v) {
        qelExpectReadInsideRing(live.module->stage1(v));
        qelExpectReadInsideRing(live.module->stage2(v));
        // However large the speed, the phase must be folded back below the 256 steps of the sweep
        // table.
        EXPECT_LT(live.module->stage2(v).m_phase, 256.0);
      }
    }
  }
}

TEST(Flanger, SoundsLikeAFlanger) {
  for (float rate : {44100.0f, 176400.0f}) {
    DRig r(rate);
    r.module->setFloat(pc::kSpeed, 10.0f);
    r.module->prepare();
    // As many samples as the rate, so one second of tone at either rate.
    const auto x = qelModulationTone<double>(static_cast<size_t>(rate), rate);
    qelExpectSweepHeard(x, r.play(x), rate, 0.25, 4.0);
  }
}
