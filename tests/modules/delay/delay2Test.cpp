// The tap delay: block and defaults of both classes, codes, tap tempo on a test clock,
// preparation, the tap cascade's sound and stored values past the ranges.

#include "modules/delay/delay.h"

#include "engine/qelParamCodes.h"
#include "modules/modulation/qelModulationTestKit.h"
#include "support/qelTweakPageRows.h"

#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

// Tests of delay2 run on DRig. The double samples let MixAndFeedback compare outputs to within
// 1e-12, and the four-tap base gets its own rig where it is checked.
template <typename T, int P>
using Rig2 = qelModulationRig<delay2, T, P>;
using DRig = Rig2<double, 1>;

// The module takes its clock as a plain function pointer, which can't carry state, so the time
// lives here. The tests only add to it and never reset it, so just the gaps between presses
// matter.
int64_t g_now = 0;
int64_t testClock() { return g_now; }

}  // namespace

TEST(Delay2, DefaultsAndCodes) {
  DRig r;
  EXPECT_STREQ(r.module->getTypeName(), "delay2");
  EXPECT_EQ(r.module->getCategory(), 5);
  EXPECT_EQ(r.module->getChunkSize(), 460);
  EXPECT_EQ(r.module->getDefaultChannels(), 1);
  EXPECT_EQ(r.module->getTapCount(), 2);
  const int32_t codes[] = {pc::kDelayMs, pc::kFeedback, pc::kDepth, pc::kMix, pc::kDirectTap, pc::kTap1};
  const float values[] = {300.0f, 3.0f, 1.5f, 25.0f, 10.0f, 2.5f};
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(r.get(codes[k]), values[k]) << codes[k];
  // 7 is a marker: a getter that refuses a code must return 0 and leave the caller's variable
  // untouched, which is checked after the loop.
  float v = 7.0f;
  for (int32_t code : {pc::kTap2, pc::kTap3, pc::kTap4, pc::kMonoStereo, pc::kDelay}) {
    EXPECT_EQ(r.module->getFloat(code, &v), 0) << code;
    EXPECT_EQ(r.module->setFloat(code, 1.0f), 0) << code;
  }
  EXPECT_EQ(v, 7.0f);
  bool b = false;
  EXPECT_EQ(r.module->getBool(pc::kTapTempo, &b), 1);
  EXPECT_TRUE(b);

  const qelDelayState& s = r.module->state();
  // Each row follows a fixed ratio from tap to tap: levels fall to a quarter (1, 0.25, 0.0625),
  // the first filters' frequencies halve from 16000, and the second filters' grow by 1.5 from 40,
  // so entry 4 is 40 * 1.5^4 = 202.5.
  const float levels[] = {1.0f, 0.25f, 0.0625f, 0.015625f, 0.00390625f};
  const float low[] = {16000, 8000, 4000, 2000, 1000};
  const float high[] = {40, 60, 90, 135, 202.5f};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(s.tapLevel[k], levels[k]) << k;
    EXPECT_EQ(s.tapFilter1[k].settings.frequency, low[k]) << k;
    EXPECT_EQ(s.tapFilter1[k].settings.type, 4);
    EXPECT_FLOAT_EQ(s.tapFilter2[k].settings.frequency, high[k]) << k;
    EXPECT_EQ(s.tapFilter2[k].settings.type, 5);
    EXPECT_FLOAT_EQ(s.tapFilter2[k].settings.Q, 0.7f);
  }

  // s refers to the live record, so it shows the setter's write at once. A knob of 4 is kept as
  // 0.4, and the neighbouring tap 2 must stay at its default.
  r.module->setFloat(pc::kTap1, 4.0f);
  EXPECT_FLOAT_EQ(s.tapLevel[1], 0.4f);
  EXPECT_FLOAT_EQ(static_cast<float>(r.module->tapGain(1)), 0.4f);
  EXPECT_EQ(s.tapLevel[2], 0.0625f);

  // A reset rewrites entries 0..2 and keeps the rest.
  r.module->state().tapLevel[3] = 0.5f;
  r.module->state().tapLevel[1] = 0.9f;
  r.module->OnSetPreset(nullptr, 0);
  EXPECT_EQ(s.tapLevel[3], 0.5f);
  EXPECT_EQ(s.tapLevel[1], 0.25f);

  // The four-tap base answers the third tap's code too and wrote all five entries.
  qelModulationRig<delay, double, 1> base;
  EXPECT_STREQ(base.module->getTypeName(), "delay");
  EXPECT_EQ(base.module->setFloat(pc::kTap3, 3.0f), 1);
  EXPECT_FLOAT_EQ(base.get(pc::kTap3), 3.0f);
  EXPECT_EQ(base.module->state().tapLevel[4], 0.00390625f);
}

// A tap keeps a tenth of its knob, as the product with 0.1 (not the quotient by 10, which
// differs in the last bit for some knobs), and reads back ten times what it keeps.
TEST(Delay2, TapLevelsKeepATenthOfTheKnob) {
  struct Case {
    int32_t code;
    int tap;
    float knob, kept, read;
  };
  // Nine digits identify a float exactly, so these rows compare with ==. 9 / 10 would give
  // 0.899999976, while 9 * 0.1f rounds up to 0.900000036. The way back rounds too: 0.630000055 *
  // 10 reads as 6.30000067, one float step above the 6.3 that was set.
  const Case cases[] = {{pc::kDirectTap, 0, 9.0f, 0.900000036f, 9.0f},
                        {pc::kTap1, 1, 6.3f, 0.630000055f, 6.30000067f},
                        {pc::kTap1, 1, 1.1f, 0.110000007f, 1.10000002f},
                        {pc::kDirectTap, 0, 4.0f, 0.400000006f, 4.0f}};
  for (float rate : {44100.0f, 48000.0f}) {
    DRig r(rate);
    r.module->prepare();
    for (const Case& c : cases) {
      EXPECT_EQ(r.module->setFloat(c.code, c.knob), 1);
      EXPECT_EQ(r.module->state().tapLevel[c.tap], c.kept) << c.knob;
      EXPECT_EQ(r.module->tapGain(c.tap), static_cast<double>(c.kept)) << c.knob;
      EXPECT_EQ(r.get(c.code), c.read) << c.knob;
    }
  }
}

TEST(Delay2, StageDelaysAndVoices) {
  DRig r;
  r.module->prepare();
  EXPECT_EQ(r.module->preparedTapCount(), 2);
  for (int c = 0; c < 2; ++c)
    for (int s = 0; s < 2; ++s) {
      const auto& line = r.module->tapLine(c, s);
      EXPECT_EQ(line.length, 44100);
      // The delay is the distance from the read to the write index round the ring. Adding the
      // length first keeps the remainder from going negative once the write index has wrapped. 300
      // ms at 44.1 kHz is 13230 samples.
      EXPECT_EQ((line.writeIndex - line.readIndex + line.length) % line.length, 13230);
    }
  EXPECT_EQ(r.module->tapLine(0, 2).length, 0) << "delay2 prepares two stages";
  // Times are held to 1 to 1000 ms and cut to whole samples: 1 ms is 44.1 samples and gives 44,
  // while 5000 ms gives the full 44100.
  const struct {
    float ms;
    int32_t samples;
  } times[] = {{0.0f, 44}, {1000.0f, 44100}, {5000.0f, 44100}, {-20.0f, 44}, {3e38f, 44100}, {300.0f, 13230}};  // 1 ms at the knob's bottom
  for (const auto& t : times) {
    r.module->setFloat(pc::kDelayMs, t.ms);
    const auto& line = r.module->tapLine(1, 1);
    const int32_t d = (line.writeIndex - line.readIndex + line.length) % line.length;
    // At 1000 ms the delay equals the ring length, so both indexes coincide and the distance comes
    // out as 0. That has to be read as a whole turn.
    EXPECT_EQ(d == 0 ? line.length : d, t.samples) << t.ms;
  }
  const auto& v = r.module->voice(1);
  EXPECT_EQ(v.m_length, 1102);
  EXPECT_NEAR(v.m_rate, 1.342, 1e-6);
  EXPECT_NEAR(v.m_depth, 0.045, 1e-7);
  // The default depth of 1.5 gave 0.045, or 0.03 per unit. A knob of 4 lands on 0.06, the value
  // for 2, and not on 0.12. The ratio below is twice that depth over half the rate plus one, about
  // 0.0718.
  r.module->setFloat(pc::kDepth, 4.0f);
  EXPECT_NEAR(r.module->voice(0).m_depth, 0.06, 1e-7);
  EXPECT_NEAR(r.module->voice(0).m_ratio, 0.12 / (0.5 * 1.342 + 1), 1e-6);
  r.module->setFloat(pc::kDepth, 0.0f);
  EXPECT_EQ(r.module->voice(1).m_ratio, 0.0);

  qelModulationRig<delay, double, 1> base;
  base.module->prepare();
  EXPECT_NEAR(base.module->voice(3).m_rate, 1.484, 1e-6);
}

TEST(Delay2, TapTempo) {
  DRig r;
  r.module->setClock(&testClock);
  r.module->prepare();
  const struct {
    // A press averages the current time with the gap since the last press: (300 + 400) / 2 = 350,
    // then (350 + 400) / 2 = 375. The first press has nothing to measure from, and a gap of 1200
    // changes nothing but still becomes the new reference. The clock stepping back by 200 gives
    // (375 - 200) / 2 = 87.5.
    int64_t gap;
    float time;
  } presses[] = {{100000, 300.0f}, {400, 350.0f}, {400, 375.0f}, {1200, 375.0f}, {-200, 87.5f}};
  for (const auto& p : presses) {
    g_now += p.gap;
    EXPECT_EQ(r.module->setBool(pc::kTapTempo, true), 1);
    EXPECT_FLOAT_EQ(r.get(pc::kDelayMs), p.time) << p.gap;
  }
  const auto& line = r.module->tapLine(0, 0);
  EXPECT_EQ((line.writeIndex - line.readIndex + line.length) % line.length, 3858) << "87.5 ms reaches the lines";
  // A prepare forgets the last press.
  r.module->unprepare();
  r.module->prepare();
  // Had the earlier press been remembered, this one would average to (87.5 + 300) / 2 = 193.75.
  g_now += 300;
  r.module->setBool(pc::kTapTempo, true);
  EXPECT_FLOAT_EQ(r.get(pc::kDelayMs), 87.5f);
}

TEST(Delay2, MixAndFeedback) {
  const auto x = qelModulationTone<double>(4000, 44100.0f);
  DRig dry;
  dry.module->setFloat(pc::kMix, 0.0f);
  dry.module->prepare();
  EXPECT_EQ(dry.play(x), x) << "mix 0 is the input";

  // Feedback 0, mix 100, tap levels 0 except the direct tap: the wet signal is the input
  // through tap 0's two filters.
  DRig r;
  // These fields are written straight to the record, around the setters, so they have to be in
  // place before prepare derives the gains from them.
  r.module->state().feedback = 0.0f;
  r.module->state().mix = 100.0f;
  r.module->state().tapLevel[1] = 0.0f;
  r.module->state().tapLevel[2] = 0.0f;
  r.module->prepare();
  EXPECT_EQ(r.module->feedbackGain(), 0.0);
  // The reference filters keep state between samples, so the loop below must push each sample
  // through them exactly once and in order. Depth stays at its default, so a match also shows that
  // the direct tap is neither delayed nor modulated.
  qelcGenfilter<double, 1> lp(4, 44100), hp(5, 44100);
  lp.applySettings(r.module->state().tapFilter1[0].settings);
  hp.applySettings(r.module->state().tapFilter2[0].settings);
  const auto y = r.play(x);
  for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(y[i], hp.processBiquad(lp.processBiquad(x[i], 0), 0), 1e-12) << i;
}

TEST(Delay2, EchoesArriveAtTheTaps) {
  // An impulse through the defaults: tap 1 sounds 300 ms later; 600 ms later tap 2 and the
  // fed-back impulse through the direct tap; each round trip of 600 ms plus one sample
  // repeats the pattern 0.3 times as loud.
  DRig r;
  r.module->state().mix = 100.0f;
  r.module->prepare();
  std::vector<double> x(44100 * 2, 0.0);
  x[0] = 1.0;
  const auto y = r.play(x);
  ASSERT_TRUE(qelAllFinite(y));
  auto near = [&](size_t at) { return qelWindowRms(y, at, at + 400); };
  // This stretch lies between the direct sound and the first echo at 13230, so it measures what
  // remains when no echo sounds.
  const double quiet = qelWindowRms(y, 5000, 13000);
  // One round trip is 26460 + 1 samples. Tap 1 therefore returns at 13230 + 26461 = 39691, and the
  // impulse fed back twice arrives at 2 * 26461 = 52922.
  for (size_t at : {13230u, 26460u, 39691u, 52922u}) EXPECT_GT(near(at), 20 * quiet) << at;
  EXPECT_NEAR(near(52922) / near(26460), 0.3, 0.05);
  EXPECT_NEAR(near(39691) / near(13230), 0.3, 0.05);
}

TEST(Delay2, TweakPagesPerControlledTap) {
  DRig r;
  qelTweakPageRecorder rec;
  EXPECT_EQ(r.module->addTweakPages(&rec), 1);
  const int32_t D = TWEAK_PAGE_FILTER_D;
  // The third value is the filter's byte offset in the held record. Filters lie 36 bytes apart,
  // and the second set starts five filters after the first: 28 + 5 * 36 = 208. Tap 2 sounds but
  // has no knob code, so it gets no page.
  const qelTweakPageRow rows[] = {{D, "Direct tap filter (1st)", 28, 1},
                                  {D, "Direct tap filter (2nd)", 208, 1},
                                  {D, "Tap 1 filter (1st)", 64, 2},
                                  {D, "Tap 1 filter (2nd)", 244, 2}};
  qelExpectTweakPages(rec, &r.module->heldState(), 460, rows);
  for (const qelRecordedTweakPage& p : rec.pages) EXPECT_EQ(p.count, 1);
  EXPECT_EQ(rec.getColumn(), 3);
}

// Stored values past the ranges, at 44.1 and 176.4 kHz: finite output, reads inside the rings.
TEST(Delay2, StoredValuesPastTheRanges) {
  struct Case {
    float time, feedback, depth, frequency;
  };
  // The rows push each field past both ends in different mixes. Feedback 11 is just above the
  // range: at a tenth per unit it would be a gain of 1.1, and the loop would grow with each round
  // trip.
  const Case cases[] = {{3e38f, 1e30f, -50.0f, 0.0f}, {-5.0f, -3.0f, 1e9f, -200.0f}, {1.0f, 11.0f, 10.0f, 1e9f}};
  for (float rate : {44100.0f, 176400.0f}) {
    for (const Case& c : cases) {
      DRig r(rate);
      qelDelayState& b = r.module->state();
      b.delayTime = c.time;
      b.feedback = c.feedback;
      b.depth = c.depth;
      b.tapFilter1[1].settings.frequency = c.frequency;
      b.mix = 100.0f;
      r.module->prepare();
      EXPECT_LE(r.module->feedbackGain(), 1.0);
      const auto x = qelModulationTone<double>(20000, rate);
      EXPECT_TRUE(qelAllFinite(r.play(std::vector<std::vector<double>>{x, x})[1]));
      // The same depth now goes through the setter on a module that is already running, so both
      // ways in are covered. A negative depth must not turn the ratio negative.
      r.module->setFloat(pc::kDepth, c.depth);
      EXPECT_TRUE(qelAllFinite(r.play(x)));
      EXPECT_GE(r.module->voice(0).m_ratio, 0.0);
    }
  }
}
