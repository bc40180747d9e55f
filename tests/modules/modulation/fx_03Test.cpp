// The swept filter module: block and defaults, codes and what they reach in the phaser,
// stereo lag, sound, and stored values that would throw the sweep out of its tables.

#include "modules/modulation/fx_03.h"
#include "engine/qelParamCodes.h"
#include "qelModulationTestKit.h"
#include "support/qelTweakPageRows.h"

#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

// P is the second template argument of the module. The tests run in double with P = 1; only the
// tweak-page test also builds the float variant, with P = 0.
template <typename T, int P>
using Rig = qelModulationRig<fx_03, T, P>;
using DRig = Rig<double, 1>;

// Phases are in radians. Stereo width 10 makes the second channel lag by this much, and the
// default width 5 by half of it.
constexpr double kQuarterCycle = 1.5707963;

}  // namespace

TEST(Fx03, DefaultsAndBlock) {
  DRig r;
  EXPECT_STREQ(r.module->getTypeName(), "fx_03");
  EXPECT_EQ(r.module->getCategory(), 5);
  EXPECT_EQ(r.module->getChunkSize(), 120);
  EXPECT_EQ(r.module->getDefaultChannels(), 2);
  // codes[k] and values[k] are paired by position, so the two lists must change together, along
  // with the loop bound of 7.
  const int32_t codes[] = {pc::kFromFrequency, pc::kToFrequency, pc::kLfoRate,     pc::kFeedback,
                           pc::kDepth,         pc::kStereoWidth, pc::kFilterAmount};
  const float values[] = {150, 1500, 1, 5, 7, 5, 0};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(r.get(codes[k]), values[k]) << codes[k];
  bool sine = false;
  EXPECT_EQ(r.module->getBool(pc::kSineSweep, &sine), 1);
  EXPECT_TRUE(sine);
  // The 4 is a marker: a code the module refuses returns 0 and must leave the caller's variable
  // untouched.
  float v = 4.0f;
  EXPECT_EQ(r.module->getFloat(pc::kFilterColoring, &v), 0);
  EXPECT_EQ(r.module->setFloat(pc::kFilterColoring, 1.0f), 0);
  EXPECT_EQ(v, 4.0f);

  // The stored block of a new module, word by word.
  const std::vector<uint8_t> block = r.module->OnGetPreset();
  ASSERT_EQ(block.size(), 120u);
  // The first 24 bytes hold these six floats in the order of the codes above. The filter amount,
  // the seventh code, lies apart, at byte 40.
  const float floats[] = {150.0f, 1500.0f, 1.0f, 5.0f, 7.0f, 5.0f};
  for (int k = 0; k < 6; ++k) {
    float f;
    std::memcpy(&f, &block[static_cast<size_t>(4 * k)], 4);
    EXPECT_EQ(f, floats[k]) << k;
  }
  int32_t words[2];
  std::memcpy(words, &block[24], 8);
  EXPECT_EQ(words[0], 2006);
  EXPECT_EQ(words[1], 0);
  float filter[4];
  std::memcpy(filter, &block[32], 16);
  EXPECT_EQ(filter[0], 0.0f);
  EXPECT_EQ(filter[1], 500.0f);
  EXPECT_EQ(filter[2], 0.0f);
  EXPECT_EQ(filter[3], 0.35f);
  std::memcpy(words, &block[48], 8);
  EXPECT_EQ(words[1], 3);
  for (size_t i = 56; i < 120; ++i) EXPECT_EQ(block[i], 0) << i;

  // The sine switch off stores shape 1; a reset restores the defaults and keeps the reserved bytes.
  r.module->setBool(pc::kSineSweep, false);
  EXPECT_EQ(r.module->state().phaser.iShape, 1);
  r.module->getBool(pc::kSineSweep, &sine);
  EXPECT_FALSE(sine);
  // Non-zero marks in both reserved areas would be lost if the reset, asked for by a null block of
  // size 0, cleared the whole record.
  r.module->state().reserved[3] = 9;
  r.module->state().phaser.reserved[7] = 8;
  r.module->OnSetPreset(nullptr, 0);
  EXPECT_EQ(r.module->state().phaser.iShape, 0);
  EXPECT_EQ(r.module->state().reserved[3], 9);
  EXPECT_EQ(r.module->state().phaser.reserved[7], 8);
}

TEST(Fx03, CodesReachThePhaser) {
  DRig r;
  r.module->prepare();
  // A reference, not a snapshot: each setter below must reach the running phaser without another
  // prepare().
  const qelcPhaser<double, 1>& ph = r.module->phaser();
  // At phase 0 the sweep stands midway between its ends: (150 + 1500) / 2 = 825 Hz, taken as a
  // fraction of half the sample rate. That gives d = 0.0374 and a coefficient of about 0.928.
  const double d = 825.0 / 22050.0;
  EXPECT_NEAR(ph.m_coefficientLut.lookup(0.0, 0), (1 - d) / (1 + d), 1e-6) << "phase-0 coefficient";
  // The lag is stored wrapped into the cycle: 0 - 0.785 becomes 6.283 - 0.785 = 5.498.
  EXPECT_NEAR(ph.m_fPhase[1], 2 * 3.1415926 - 0.5 * kQuarterCycle, 1e-5);
  r.module->setFloat(pc::kFeedback, 10.0f);
  EXPECT_NEAR(ph.m_fFeedback, 0.95, 1e-7) << "feedback 10 sounds as 9.5";
  r.module->setFloat(pc::kFeedback, 9.4f);
  EXPECT_NEAR(ph.m_fFeedback, 0.94, 1e-6);
  r.module->setFloat(pc::kDepth, 12.0f);
  EXPECT_NEAR(ph.m_fWet, 1.0, 1e-6) << "a depth beyond the knob sounds as its end";
  EXPECT_NEAR(ph.m_fDry, 0.0, 1e-6);
  r.module->setFloat(pc::kStereoWidth, 10.0f);
  // A second phase larger than the first has wrapped below zero, so one cycle is added back before
  // comparing: 0 - 4.712 + 6.283 = 1.571.
  EXPECT_NEAR(ph.m_fPhase[0] - ph.m_fPhase[1] + (ph.m_fPhase[1] > ph.m_fPhase[0] ? 6.283185 : 0), kQuarterCycle,
              1e-6);
  r.module->setFloat(pc::kStereoWidth, 0.0f);
  EXPECT_EQ(ph.m_fPhase[1], ph.m_fPhase[0]);
  r.module->setFloat(pc::kFilterAmount, -16.0f);
  float stored;
  // Byte 40 is the third float of the filter record that starts at byte 32, so the amount is
  // checked both in the stored block and in the live filter.
  std::memcpy(&stored, reinterpret_cast<const uint8_t*>(&r.module->state()) + 40, 4);
  EXPECT_EQ(stored, -16.0f);
  EXPECT_EQ(ph.m_filter.gainDb, -16.0);
  r.module->setFloat(pc::kLfoRate, 2.0f);
  EXPECT_NEAR(ph.m_fPhaseIncrement, 2.0 / 44100 * 6.283185, 1e-10);
  r.module->setFloat(pc::kToFrequency, 3000.0f);
  EXPECT_NEAR(ph.m_fMaxSweep, 2000.0 / 22050, 1e-9) << "the knob's top, 2000 Hz";
  // The lower end is still 150 Hz and the upper is held at 2000, so the middle is 150 + 925 = 1075
  // Hz. The setter has to rebuild the table for this to hold.
  const double d2 = (150.0 + 0.5 * 1850.0) / 22050.0;
  EXPECT_NEAR(ph.m_coefficientLut.lookup(0.0, 0), (1 - d2) / (1 + d2), 1e-6) << "the tables follow";
  // Two rules act in turn: the NaN reads back as 0.5, and that value, being below the knob's
  // range, is then limited for the sweep only.
  r.module->setFloat(pc::kFromFrequency, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(r.get(pc::kFromFrequency), 0.5f);
  EXPECT_NEAR(ph.m_fMinSweep, 100.0 / 22050, 1e-12) << "0.5 Hz sounds as the knob's bottom, 100 Hz";
}

TEST(Fx03, PreDelayAndDepthZero) {
  DRig r;
  r.module->state().phaser.fPreDelay = 0.5f;
  r.module->prepare();
  const auto& line = *r.module->phaser().m_pDelay[1];
  // 0.5 ms at 44100 Hz is 22.05 samples, so 22. Adding the length before the modulo keeps the
  // distance positive once the write index has wrapped.
  EXPECT_EQ((line.writeIndex - line.readIndex + line.length) % line.length, 22);
  DRig plain;
  plain.module->prepare();
  // Without a pre-delay no line exists, so the pointer must be checked before use.
  EXPECT_EQ(plain.module->phaser().m_pDelay[0], nullptr);

  DRig dry;
  dry.module->setFloat(pc::kDepth, 0.0f);
  dry.module->prepare();
  const auto x = qelModulationTone<double>(3000, 44100.0f);
  const auto y = dry.play(std::vector<std::vector<double>>{x, x});
  // The comparison is exact, so even a rounding error left by the wet path would fail it.
  EXPECT_EQ(y[0], x) << "depth 0 gives the input exactly";
  EXPECT_EQ(y[1], x);
}

TEST(Fx03, TweakPageIsTheColourFilter) {
  // A generic lambda, so both precisions go through the same checks and differ only in the page
  // kind.
  auto check = [](auto& r, int32_t kind) {
    qelTweakPageRecorder rec;
    EXPECT_EQ(r.module->addTweakPages(&rec), 1);
    const qelTweakPageRow rows[] = {{kind, "Color", 36, 1}};
    qelExpectTweakPages(rec, &r.module->heldState(), 120, rows);
    ASSERT_EQ(rec.pages.size(), 1u);
    EXPECT_EQ(rec.pages[0].options, 0x2000a);
    // Compared by address: the page must refer to the filter the phaser itself runs, not to a
    // copy.
    EXPECT_EQ(rec.pages[0].stage, &r.module->phaser().m_filter);
    EXPECT_EQ(rec.pages[0].count, 1);
  };
  Rig<float, 0> f;
  check(f, TWEAK_PAGE_FILTER_F);
  DRig d;
  check(d, TWEAK_PAGE_FILTER_D);
}

// A rate that steps past a whole cycle per sample would leave the phase outside the
// tables and their straight continuation would give an unstable coefficient.
TEST(Fx03, WildRateStaysInTheCycle) {
  for (float rate : {44100.0f, 176400.0f}) {
    for (int shape : {0, 1}) {
      DRig r(rate);
      // Written straight into the record, as a stored block could hold it. Unlimited, 1e9 Hz at
      // 44100 would be over 22,000 cycles per sample.
      r.module->state().phaser.fRate = 1e9f;
      r.module->state().phaser.iShape = shape;
      r.module->prepare();
      const auto x = qelModulationTone<double>(4000, rate);
      const auto y = r.play(std::vector<std::vector<double>>{x, x});
      EXPECT_TRUE(qelAllFinite(y[0]) && qelAllFinite(y[1])) << rate << " shape " << shape;
      // The sine keeps its phase one step past the wrap until the next sample reads it.
      const auto& ph = r.module->phaser();
      for (int c = 0; c < 2; ++c) {
        EXPECT_GE(ph.m_fPhase[c], 0.0);
        EXPECT_LT(ph.m_fPhase[c], 6.283185 + (shape == 0 ? ph.m_fPhaseIncrement : 0.0));
      }
    }
  }
}

// The feedback as its knob sets it, 0..10: below, stored or set, it acts as 0 (a stored
// -1e9 made the loop grow past any float within the first block); the phaser's own cap
// of 9.5 still holds the top, and the record keeps what it holds.
TEST(Fx03, AFeedbackBelowItsKnobActsAsNone) {
  for (const float below : {-3.0f, -1.0e9f, -std::numeric_limits<float>::max()}) {
    DRig stored, zero;
    stored.module->state().phaser.fFeedback = below;
    zero.module->state().phaser.fFeedback = 0.0f;
    stored.module->prepare();
    zero.module->prepare();
    EXPECT_EQ(stored.module->phaser().m_fFeedback, 0.0) << below;
    EXPECT_EQ(stored.module->state().phaser.fFeedback, below);
    const auto x = qelModulationTone<double>(4000, 44100.0f);
    const std::vector<std::vector<double>> in{x, x};
    EXPECT_EQ(stored.play(in), zero.play(in)) << below;
    // The 4 first gives the phaser a non-zero feedback, so the 0 that follows must come from the
    // setter and not from the earlier prepare().
    stored.module->setFloat(pc::kFeedback, 4.0f);
    stored.module->setFloat(pc::kFeedback, below);
    EXPECT_EQ(stored.module->phaser().m_fFeedback, 0.0) << "set " << below;
  }
  DRig top;
  top.module->state().phaser.fFeedback = 1.0e9f;
  top.module->prepare();
  EXPECT_NEAR(top.module->phaser().m_fFeedback, 0.95, 1e-7);
}

TEST(Fx03, SoundsLikeAPhaser) {
  for (float rate : {44100.0f, 176400.0f}) {
    for (bool sine : {true, false}) {
      DRig r(rate);
      // At 5 Hz a sweep lasts 200 ms, ten of the 20 ms windows in which the helper compares
      // levels, so the movement is not averaged away.
      r.module->setFloat(pc::kLfoRate, 5.0f);
      r.module->setBool(pc::kSineSweep, sine);
      r.module->prepare();
      const auto x = qelModulationTone<double>(static_cast<size_t>(rate), rate);
      qelExpectSweepHeard(x, r.play(x), rate, 0.3, 2.0);
    }
  }
}
