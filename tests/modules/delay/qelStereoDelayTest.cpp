// The stereo delay: block and codes, line lengths and delays at the engines' rates, the
// ambiance law (gain, corner, one-pole coefficients), the sound of each path and
// stored values past the ranges.

#include "modules/delay/stereo_delay.h"

#include "engine/qelParamCodes.h"
#include "modules/modulation/qelModulationTestKit.h"

#include <cfloat>
#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

using Rig = qelModulationRig<stereo_delay, double, 1>;

// Returns a line's delay in samples, for any type with these three members. With length 6615,
// write index 10 and read index 2215, it is (10 - 2215 + 6615) % 6615 = 4410. Equal indexes count
// as a full turn, since the shortest delay is one sample.
template <typename L>
int32_t delayOf(const L& line) {
  const int32_t d = (line.writeIndex - line.readIndex + line.length) % line.length;
  return d == 0 ? line.length : d;
}

}  // namespace

TEST(StereoDelay, DefaultsAndCodes) {
  Rig r;
  EXPECT_STREQ(r.module->getTypeName(), "stereo_delay");
  EXPECT_EQ(r.module->getCategory(), 1);
  EXPECT_EQ(r.module->getChunkSize(), 156);
  EXPECT_EQ(r.module->getDefaultChannels(), 2);
  EXPECT_EQ(r.module->state().ambiance, 2006);
  // Each code keeps its value in its own word of the block.
  const struct {
    int32_t code;
    float value;
    size_t offset;
  } codes[] = {{pc::kStereoDelayLevelLeft, 6, 0},
               {pc::kStereoDelayLevelRight, -6, 4},
               {pc::kDelay, 20, 8},
               {pc::kDelay2, 40, 12}};
  // The values differ from each other and from 0, so a code that writes to another's word is
  // caught. The check for 0 before each set also shows that the earlier sets did not spill over.
  for (const auto& c : codes) {
    EXPECT_EQ(r.get(c.code), 0.0f);
    EXPECT_EQ(r.module->setFloat(c.code, c.value), 1);
    EXPECT_EQ(r.get(c.code), c.value);
    const std::vector<uint8_t> block = r.module->OnGetPreset();
    float stored = 0.0f;
    std::memcpy(&stored, block.data() + c.offset, sizeof stored);
    EXPECT_EQ(stored, c.value) << c.code;
  }
  // The gain is exp(dB / 8.656), so +6 dB gives 2.00003. The usual 10^(dB / 20) would give 1.9953
  // and fail here.
  EXPECT_NEAR(r.module->levelGain(0), 2.00003, 1e-5);
  EXPECT_NEAR(r.module->levelGain(1), 0.49999, 1e-5);
  bool on = true;
  EXPECT_EQ(r.module->setBool(pc::kStereoDelayAmbiance, false), 1);
  EXPECT_EQ(r.module->getBool(pc::kStereoDelayAmbiance, &on), 1);
  EXPECT_FALSE(on);
  EXPECT_EQ(r.module->state().ambiance, 0);
  r.module->setFloat(pc::kStereoDelayLevelLeft, -FLT_MAX);
  EXPECT_EQ(r.module->levelGain(0), 0.0) << "the lowest float mutes";
  // Refused codes must leave the caller's variable alone, so v has to keep its 5.
  float v = 5.0f;
  for (int32_t code : {pc::kMix, pc::kFeature2, pc::kFeedbackSigned, pc::kPreampGain}) {
    EXPECT_EQ(r.module->setFloat(code, 1.0f), 0);
    EXPECT_EQ(r.module->getFloat(code, &v), 0);
  }
  EXPECT_EQ(v, 5.0f);
}

TEST(StereoDelay, LinesAndDelays) {
  // A ring holds 150 ms at the engine's rate, for example 44100 * 0.15 = 6615. The delay stops at
  // 100 ms, so the read index never comes a full turn behind.
  const struct {
    float rate;
    int32_t length;
  } lines[] = {{44100.0f, 6615}, {48000.0f, 7200}, {176400.0f, 26460}};
  for (const auto& l : lines) {
    Rig r(l.rate);
    r.module->prepare();
    EXPECT_EQ(r.module->line(0).length, l.length);
    EXPECT_EQ(r.module->line(1).length, l.length);
  }
  Rig r;
  r.module->prepare();
  // 0.01 ms is 0.44 of a sample and is raised to 1, the shortest delay. From 100 ms up the result
  // stays at 4410.
  const struct {
    float ms;
    int32_t samples;
  } delays[] = {{0.0f, 1}, {0.01f, 1}, {100.0f, 4410}, {150.0f, 4410}, {200.0f, 4410}, {-5.0f, 1}, {3e38f, 4410}};  // the knob's 100 ms
  for (const auto& d : delays) {
    r.module->setFloat(pc::kDelay2, d.ms);
    EXPECT_EQ(delayOf(r.module->line(1)), d.samples) << d.ms;
  }
  Rig fast(176400.0f);
  fast.module->setFloat(pc::kDelay, 100.0f);
  fast.module->prepare();
  EXPECT_EQ(delayOf(fast.module->line(0)), 17640);
}

TEST(StereoDelay, AmbianceLaw) {
  Rig r;
  r.module->prepare();
  // The 15 kHz one-pole at 44.1 kHz.
  EXPECT_NEAR(r.module->filter(0).foPole, 0.1180, 1e-4);
  // Gain plus zero equals one minus the pole (0.7875 + 0.0945 = 0.8820), so the filter passes a
  // constant signal at exactly its own level. The DC checks in SoundOfEachPath depend on this.
  EXPECT_NEAR(r.module->filter(0).foGain, 0.7875, 1e-4);
  EXPECT_NEAR(r.module->filter(0).foZero, 0.0945, 1e-4);
  // The gain is exp(-0.03 * ms) and the corner is 15000 times that gain: 10 ms gives 0.7408 and
  // 11112 Hz, 100 ms gives 0.0498 and 747 Hz.
  const struct {
    float ms;
    double gain, corner;
  } laws[] = {{10.0f, 0.7408, 11112}, {100.0f, 0.0498, 747}, {200.0f, 0.0498, 747}, {0.0f, 1.0, 15000}};  // 200 ms as the knob's 100
  for (const auto& l : laws) {
    r.module->setFloat(pc::kDelay, l.ms);
    EXPECT_NEAR(r.module->ambianceGain(0), l.gain, 1e-4) << l.ms;
    EXPECT_NEAR(r.module->filter(0).frequency, l.corner, 1.0) << l.ms;
  }
  // A time far below 0 would overflow the factor: it sounds as 0 ms.
  r.module->state().delayMs[1] = -1e10f;
  // The time was written around the setter, so the module is prepared again to take it in.
  r.module->unprepare();
  r.module->prepare();
  EXPECT_EQ(r.module->ambianceGain(1), 1.0);
  EXPECT_EQ(delayOf(r.module->line(1)), 1);
}

TEST(StereoDelay, SoundOfEachPath) {
  // Ambiance off: each path is its level-scaled input, delayed, nothing else.
  Rig r;
  r.module->setFloat(pc::kDelay, 100.0f);
  r.module->setFloat(pc::kDelay2, 10.0f);
  r.module->setFloat(pc::kStereoDelayLevelRight, 6.0f);
  r.module->setBool(pc::kStereoDelayAmbiance, false);
  r.module->prepare();
  const auto x = qelModulationTone<double>(10000, 44100.0f);
  const auto y = r.play({x, x});
  // The comparison is exact. The left level is still 0 dB, a gain of exactly 1, so its samples
  // return unscaled after 4410 zeros. The right one starts after 441 and carries its level gain.
  for (size_t i = 0; i < x.size(); ++i) {
    ASSERT_EQ(y[0][i], i < 4410 ? 0.0 : x[i - 4410]) << i;
    ASSERT_EQ(y[1][i], i < 441 ? 0.0 : x[i - 441] * r.module->levelGain(1)) << i;
  }
  // Ambiance on at 100 ms: about 26 dB quieter and dark.
  Rig a;
  a.module->setFloat(pc::kDelay, 100.0f);
  a.module->prepare();
  // A constant input isolates the ambiance gain, because the one-pole leaves DC alone. 20000
  // samples cover the 4410 of delay and let the filter settle before the last one is read.
  std::vector<double> dc(20000, 0.5);
  const auto z = a.play(dc);
  EXPECT_NEAR(z.back(), 0.5 * 0.0498, 1e-4);
  EXPECT_NEAR(20 * std::log10(z.back() / 0.5), -26.06, 0.02);
  // Defaults: one sample late through the 15 kHz one-pole (DC passes unchanged).
  Rig d;
  d.module->prepare();
  const auto w = d.play(std::vector<double>(2000, 0.25));
  // Even a time of 0 ms delays by one sample, so the first output is still the empty line.
  EXPECT_EQ(w[0], 0.0);
  EXPECT_NEAR(w.back(), 0.25, 1e-12);
}

TEST(StereoDelay, StoredNaNsBecomeSafe) {
  // Runs on float samples at precision 0, the other setting than Rig's.
  qelModulationRig<stereo_delay, float, 0> r;
  auto& b = r.module->state();
  // One bad value goes to each channel, the left level and the right delay. prepare repairs them
  // in the held copy, where a NaN becomes 0.5, and leaves the record as stored.
  b.level[0] = b.delayMs[1] = std::numeric_limits<float>::quiet_NaN();
  b.level[1] = 1e30f;
  r.module->prepare();
  EXPECT_EQ(r.module->heldState().level[0], 0.5f);
  EXPECT_EQ(r.module->heldState().delayMs[1], 0.5f);
  EXPECT_TRUE(std::isnan(b.level[0])) << "the record keeps what was stored";
  // The repaired 0.5 ms is 22.05 samples at 44.1 kHz, cut to 22.
  EXPECT_EQ(delayOf(r.module->line(1)), 22);
  EXPECT_NEAR(r.module->levelGain(1), std::exp(32.0f / 8.656f), 1e-2) << "an overflowing level sounds at +32 dB";
  const auto y = r.play({qelModulationTone<float>(4000, 44100.0f), qelModulationTone<float>(4000, 44100.0f)});
  EXPECT_TRUE(qelAllFinite(y[0]));
  EXPECT_TRUE(qelAllFinite(y[1]));
}
