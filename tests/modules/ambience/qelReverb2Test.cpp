// The algorithmic reverb: block and codes, predelay, damping, the voices' sweep and their
// set-up after a rate change, the taps, the mix, its Tweak pages and its sound.

#include "engine/qelParamCodes.h"
#include "modules/ambience/reverb_2.h"
#include "qelTankTestKit.h"
#include "support/qelTweakEditorRecorder.h"
#include "support/qelTweakPageRows.h"

namespace {

namespace pc = qelParamCode;
using Rig = qelModulationRig<reverb_2, double, 1>;

}  // namespace

// The codes are set before any prepare, so this covers storing alone. That five changes leave the
// voice unprepared shows that a setter does not build it early.
TEST(Reverb2, DefaultsAndCodes) {
  Rig r;
  EXPECT_STREQ(r.module->getTypeName(), "reverb_2");
  EXPECT_EQ(r.module->getCategory(), 1);
  EXPECT_EQ(r.module->getChunkSize(), 160);
  EXPECT_EQ(r.module->getDefaultChannels(), 2);
  const struct {
    int32_t code;
    float preset, set;
  } codes[] = {{pc::kReverbLength, 600, 900},   {pc::kReverbAmount, 5, 40}, {pc::kPredelay, 70, 20},
               {pc::kReverbModulation, 2, 4}, {pc::kReverbDamping, 5, 2}};
  for (const auto& c : codes) {
    EXPECT_EQ(r.get(c.code), c.preset) << c.code;
    EXPECT_EQ(r.module->setFloat(c.code, c.set), 1);
    EXPECT_EQ(r.get(c.code), c.set) << c.code;
  }
  EXPECT_FALSE(r.module->tank().reverb[0].voice.isPrepared()) << "no voice before the first prepare";
  const auto& h = r.module->state().head;
  EXPECT_EQ(h.character[0].settings.frequency, 170.0f);
  EXPECT_EQ(h.character[1].settings.type, 1);
  EXPECT_EQ(h.character[2].settings.gain, 6.0f);
  // The echo codes belong to fx_02 and are refused here. The marker must survive the four refused
  // reads.
  float v = 1.0f;
  for (int32_t code : {pc::kEchoTime, pc::kEchoFeedback, pc::kEchoAmount, pc::kPreampGain}) {
    EXPECT_EQ(r.module->setFloat(code, 2.0f), 0);
    EXPECT_EQ(r.module->getFloat(code, &v), 0);
  }
  EXPECT_EQ(v, 1.0f);
}

TEST(Reverb2, PredelayAndDamping) {
  Rig r;
  r.module->prepare();
  // 70 ms at 44.1 samples per ms.
  EXPECT_EQ(r.module->tank().predelay[0]->length, 3087);
  // Fractions are dropped, so 1 ms (44.1 samples) gives 44. Times are held to 0..100 ms, and a
  // length of 0 is allowed, unlike the enhancer delay of fx_volume, which stops at 1.
  const struct {
    float ms;
    int32_t samples;
  } predelays[] = {{1.0f, 44}, {0.0f, 0}, {100.0f, 4410}, {3e38f, 4410}, {-7.0f, 0}};
  for (const auto& p : predelays) {
    r.module->setFloat(pc::kPredelay, p.ms);
    EXPECT_EQ(r.module->tank().predelay[1]->length, p.samples) << p.ms;
  }
  // The corner falls in a straight line as damping rises: 10000 - 950 * value, so 5 gives 5250 Hz.
  // More damping means a darker tail.
  const struct {
    float value;
    double corner;
  } dampings[] = {{0.0f, 10000}, {5.0f, 5250}, {10.0f, 500}};
  for (const auto& d : dampings) {
    r.module->setFloat(pc::kReverbDamping, d.value);
    EXPECT_NEAR(r.module->damping().frequency, d.corner, 1e-3) << d.value;
    EXPECT_EQ(r.module->damping().type, 4);
  }
  // At 16 kHz the 10000 Hz corner would lie above half the sample rate. It is held to 0.49 * 16000
  // = 7840 Hz.
  Rig slow(16000.0f);
  slow.module->setFloat(pc::kReverbDamping, 0.0f);
  slow.module->prepare();
  EXPECT_NEAR(slow.module->damping().frequency, 7840.0, 0.01);
  // After unprepare the lines are gone; a change is kept for the next prepare.
  r.module->unprepare();
  EXPECT_EQ(r.module->tank().predelay[0], nullptr);
  r.module->setFloat(pc::kPredelay, 2.0f);
  r.module->prepare();
  // 2 ms is 88.2 samples. The change was made while no line existed, so prepare must take it from
  // the block.
  EXPECT_EQ(r.module->tank().predelay[0]->length, 88);
}

TEST(Reverb2, VoicesAndTaps) {
  Rig r;
  r.module->prepare();
  // A reference, so the checks after each setFloat read the live voice and not a copy made at the
  // start.
  const auto& voice = r.module->tank().reverb[1].voice;
  EXPECT_EQ(voice.m_length, 1102);
  // The ratio is 0.01875 per unit of modulation: the preset 2 gives 0.0375, and the top of the
  // knob, 10, gives the 0.1875 expected further down for a stored 100.
  EXPECT_NEAR(voice.m_ratio, 0.0375, 1e-7);
  // The depth in samples: 0.0375 * 0.9 * 1102 = 37.2.
  EXPECT_NEAR(voice.m_ratio * 0.9 * voice.m_length, 37.2, 0.1);
  EXPECT_NEAR(voice.m_step, 256.0 * 1.2 / 44100.0, 1e-9);
  r.module->setFloat(pc::kReverbModulation, 0.0f);
  EXPECT_EQ(voice.m_ratio, 0.0);
  r.module->setFloat(pc::kReverbModulation, 100.0f);
  EXPECT_NEAR(voice.m_ratio, 0.1875, 1e-7) << "a modulation beyond the knob sounds as its top";
  // Eight combs and four allpasses, twice as many of each as the other two modules' tests read.
  // The first four combs and first two allpasses have the same delays as there, and the shift of
  // 20 samples goes on alternating.
  EXPECT_EQ(qelTankTaps(r.module->tank().reverb[0], 8, 4),
            (std::vector<int32_t>{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617, 556, 441, 341, 225}));
  EXPECT_EQ(qelTankTaps(r.module->tank().reverb[1], 8, 4),
            (std::vector<int32_t>{1136, 1168, 1297, 1336, 1442, 1471, 1577, 1597, 576, 421, 361, 205}));
  r.module->setFloat(pc::kReverbLength, 0.0f);
  EXPECT_NEAR(r.module->tank().reverb[0].feedback, 0.05, 1e-7);
  r.module->setFloat(pc::kReverbLength, 3000.0f);
  // The sixth comb lies beyond the four read for the smaller tanks, so a loop that stops early
  // would leave it at its old factor.
  EXPECT_NEAR(r.module->tank().reverb[1].comb[5]->g, 0.95, 1e-7);
}

// A rate change: the voices are set up anew for the tank's rate, not kept at the first one.
TEST(Reverb2, VoiceFollowsARateChange) {
  Rig r;
  r.module->prepare();
  // The order matters: the engine gets its new rate first, then unprepare and prepare make the
  // module take it up.
  r.engine.sampleRate = 48000.0f;
  r.module->unprepare();
  r.module->prepare();
  for (const auto& tank : r.module->tank().reverb) {
    // The voice's length is a time, 25 ms, so it grows from 1102 to 1200 samples. The step shrinks
    // with the rate, while the ratio has no rate in it and stays.
    EXPECT_EQ(tank.voice.m_length, 1200);
    EXPECT_EQ(tank.voice.m_sampleRate, 48000.0);
    EXPECT_NEAR(tank.voice.m_step, 256.0 * 1.2 / 48000.0, 1e-9);
    EXPECT_NEAR(tank.voice.m_ratio, 0.0375, 1e-7) << "the depth survives";
  }
  const auto y = r.play({qelModulationTone<double>(9600, 48000.0f), qelModulationTone<double>(9600, 48000.0f)});
  EXPECT_TRUE(qelAllFinite(y[0]));
}

TEST(Reverb2, MixAndTail) {
  const auto x = qelModulationTone<double>(20000, 44100.0f);
  Rig dry;
  dry.module->setFloat(pc::kReverbAmount, 0.0f);
  dry.module->prepare();
  EXPECT_EQ(dry.play({x, x}), (std::vector<std::vector<double>>{x, x}));

  Rig r;
  r.module->state().head.wet = 100.0f;
  // 10 ms is 441 samples, exactly where the silent window below ends.
  r.module->state().head.predelay = 10.0f;
  r.module->prepare();
  std::vector<double> impulse(44100, 0.0);
  impulse[0] = 1.0;
  const auto y = r.play({impulse, impulse});
  ASSERT_TRUE(qelAllFinite(y[1]));
  EXPECT_LT(qelWindowRms(y[0], 0, 441), 1e-12) << "nothing before the predelay";
  // The left tank's shortest comb tap answers near 441 + 1116 = 1557, early in this window.
  EXPECT_GT(qelWindowRms(y[0], 1500, 4000), 1e-4);
  // Both inputs are the same impulse, so a difference can come only from the two tanks.
  EXPECT_NE(y[0][6000], y[1][6000]) << "the spread sets the channels apart";
  // The last 9100 samples must fall below a fifth of the early level, a firmer demand than merely
  // being quieter.
  EXPECT_LT(qelWindowRms(y[1], 35000, 44100), 0.2 * qelWindowRms(y[1], 1500, 8000)) << "the tail decays";
}

TEST(Reverb2, TweakPagesAndEditors) {
  Rig r;
  qelTweakPageRecorder rec;
  EXPECT_EQ(r.module->addTweakPages(&rec), 1);
  const int32_t B = TWEAK_PAGE_BITMAP, D = TWEAK_PAGE_FILTER_D;
  // The same six pages and filter offsets as fx_02, although this block is 160 bytes and not 200.
  const qelTweakPageRow rows[] = {{B, "Allpass taps", -1, 2, "tweak_taps.png"},
                                  {B, "Comb taps", -1, 2, "tweak_taps.png"},
                                  {B, "", -1, 3, "tweak_arrow_right.png"},
                                  {D, "Character 1 control", 12, 4},
                                  {D, "Character 2 control", 48, 4},
                                  {D, "Character 3 control", 84, 4}};
  qelExpectTweakPages(rec, &r.module->heldState(), 160, rows);
  // The recorder's column ends at 4, the number the three filter rows carry.
  EXPECT_EQ(rec.getColumn(), 4);
  qelTweakEditorRecorder editors;
  r.module->setupFilterTweak(&editors, 1);
  // Index 7 names no filter and must add no binding, so the one recorded belongs to index 1.
  r.module->setupFilterTweak(&editors, 7);
  ASSERT_EQ(editors.bindings.size(), 1u);
  EXPECT_EQ(editors.bindings[0].object, &r.module->heldState().head.character[1].settings);
}
