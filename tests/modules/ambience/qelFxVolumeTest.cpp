// The stereo ambience enhancer: block and codes, the enhancer delay, the tank's length law
// and taps, the fixed voice coefficients, the bypasses, its Tweak pages and its sound.

#include "modules/ambience/fx_volume.h"
#include "engine/qelParamCodes.h"
#include "qelTankTestKit.h"
#include "support/qelTweakPageRows.h"

#include <limits>

namespace {

namespace pc = qelParamCode;

using Rig = qelModulationRig<fx_volume, double, 1>;

}  // namespace

// Unlike the test of fx_02, this one prepares before it sets anything, so a set value has to reach
// both the stored block and the running voices, filters and gains, which are read after the loop.
TEST(FxVolume, DefaultsAndCodes) {
  Rig r;
  EXPECT_STREQ(r.module->getTypeName(), "fx_volume");
  EXPECT_EQ(r.module->getCategory(), 1);
  EXPECT_EQ(r.module->getChunkSize(), 332);
  EXPECT_EQ(r.module->getDefaultChannels(), 2);
  // The set values differ from the presets and mostly from one another, so a code wired to the
  // wrong field shows up in the checks below.
  const struct {
    int32_t code;
    float preset, set;
  } codes[] = {{pc::kDepth, 0, 4},
               {pc::kDepth2, 1.5f, 3},
               {pc::kFilterAmount, 6, -4},
               {pc::kFilter2Amount, 6, 2},
               {pc::kEnhancerFrequency, 2270, 1500},
               {pc::kEnhancerDelay, 3, 10},
               {pc::kReverbLength, 1200, 300},
               {pc::kReverbAmount, 7, 20},
               {pc::kMix, 100, 30}};
  r.module->prepare();
  for (const auto& c : codes) {
    EXPECT_EQ(r.get(c.code), c.preset) << c.code;
    EXPECT_EQ(r.module->setFloat(c.code, c.set), 1);
    EXPECT_EQ(r.get(c.code), c.set) << c.code;
  }
  // The mix is stored turned round: setting 30 stores 100 - 30 = 70, and getFloat has to turn it
  // back to answer 30. Code that writes dryAmount directly must keep to this sense.
  EXPECT_EQ(r.module->state().dryAmount, 70.0f) << "the block holds 100 minus the mix";
  EXPECT_NEAR(r.module->dryGain(), 0.7, 1e-6);
  EXPECT_NEAR(r.module->wetGain(), 0.3, 1e-6);
  // Depths run from 0 to 10. The first depth of 4 gives voice 0 a wet share of 0.4, and the second
  // of 3 leaves voice 1 a dry share of 1 - 0.3 = 0.7.
  EXPECT_NEAR(r.module->voice(0).m_fWet, 0.4, 1e-6);
  EXPECT_NEAR(r.module->voice(1).m_fDry, 0.7, 1e-6);
  EXPECT_EQ(r.module->voice(0).m_filter.gainDb, -4.0);
  EXPECT_EQ(r.module->enhancerHighpass().frequency, 1500.0);
  // The reverb amount is a percentage, so 20 becomes a gain of 0.2.
  EXPECT_NEAR(r.module->ambienceGain(), 0.2, 1e-6);
  float v = 3.0f;
  // Stock codes of other modules: not answered.
  for (int32_t code : {pc::kDelay, pc::kThreshold1, pc::kFeature1, pc::kPreampGain}) {
    EXPECT_EQ(r.module->setFloat(code, 1.0f), 0);
    EXPECT_EQ(r.module->getFloat(code, &v), 0);
  }
  EXPECT_EQ(v, 3.0f);
}

TEST(FxVolume, EnhancerDelay) {
  Rig r;
  r.module->prepare();
  // The ring keeps its 4410 samples (100 ms) whatever the delay. Changing the delay moves the
  // distance between the read and write positions, which qelLineDelay measures.
  EXPECT_EQ(r.module->enhancerLine(0).length, 4410);
  EXPECT_EQ(qelLineDelay(r.module->enhancerLine(1)), 132) << "3 ms";
  // The delay is held to 1..882 samples, where 882 is 20 ms. 0.02 ms is 0.88 samples and is raised
  // to 1, while 0.05 ms is 2.2 and becomes 2. A delay of 0 cannot be had from the ring: equal
  // positions read as its full length.
  const struct {
    float ms;
    int32_t samples;
  } cases[] = {{0.0f, 1}, {0.02f, 1}, {0.05f, 2}, {20.0f, 882}, {100.0f, 882}, {250.0f, 882}, {-4.0f, 1}, {3e38f, 882}};
  for (const auto& c : cases) {
    r.module->setFloat(pc::kEnhancerDelay, c.ms);
    EXPECT_EQ(qelLineDelay(r.module->enhancerLine(0)), c.samples) << c.ms;
    EXPECT_EQ(qelLineDelay(r.module->enhancerLine(1)), c.samples) << c.ms;
  }
}

TEST(FxVolume, TankLawAndTaps) {
  Rig r;
  r.module->prepare();
  EXPECT_NEAR(r.module->ambience(0).feedback, 0.867, 1e-3);
  const struct {
    float ms;
    double g;
  } laws[] = {{0.0f, 0.05}, {1200.0f, 0.867}, {3000.0f, 0.95}, {-3.0f, 0.05}, {-100.0f, 0.05}};
  for (const auto& l : laws) {
    r.module->setFloat(pc::kReverbLength, l.ms);
    // One length drives both channels. Reading the fourth comb and the second allpass shows that
    // the factor gets to the end of each row of elements.
    for (int c = 0; c < 2; ++c) {
      EXPECT_NEAR(r.module->ambience(c).feedback, l.g, 1e-3) << l.ms;
      EXPECT_EQ(r.module->ambience(c).comb[3]->g, r.module->ambience(c).feedback);
      EXPECT_EQ(r.module->ambience(c).allpass[1]->g, r.module->ambience(c).feedback);
    }
  }
  // The same delays as in the tank of fx_02, with the right channel again 20 samples off in
  // alternating directions.
  EXPECT_EQ(qelTankTaps(r.module->ambience(0), 4, 2), (std::vector<int32_t>{1116, 1188, 1277, 1356, 556, 441}));
  EXPECT_EQ(qelTankTaps(r.module->ambience(1), 4, 2), (std::vector<int32_t>{1136, 1168, 1297, 1336, 576, 421}));

  // A length that is not a number acts as 0.5 ms and is stored made safe.
  Rig n;
  // NaN compares false with everything, so an ordinary limit of the form "if below, if above" lets
  // it pass. It is written to the block directly so that prepare is what meets it.
  n.module->state().reverbLength = std::numeric_limits<float>::quiet_NaN();
  n.module->prepare();
  EXPECT_NEAR(n.module->ambience(1).feedback, 0.05, 1e-7);
  EXPECT_EQ(n.module->heldState().reverbLength, 0.5f);
}

TEST(FxVolume, FixedVoiceCoefficients) {
  Rig r;
  r.module->prepare();
  // Rows are voices and columns the two points looked up. Voice 0 lies above voice 1 at both
  // points, so swapped voices fail the check.
  const double expected[2][2] = {{0.8851, 0.9712}, {0.8142, 0.9295}};
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(r.module->voice(k).m_coefficientLut.lookup(2.35, 0), expected[k][0], 2e-4) << k;
    EXPECT_NEAR(r.module->voice(k).m_coefficientLut.lookup(3.95, 0), expected[k][1], 2e-4) << k;
  }
}

TEST(FxVolume, Bypasses) {
  const auto x = qelModulationTone<double>(20000, 44100.0f);
  // Mix 0: the input exactly.
  Rig dry;
  dry.module->setFloat(pc::kMix, 0.0f);
  dry.module->prepare();
  EXPECT_EQ(dry.play({x, x}), (std::vector<std::vector<double>>{x, x}));
  // Amount 0: the ambience stage is skipped, whatever the tank would do.
  Rig a, b;
  // The two rigs differ in tank length and in the gain of one coloring filter. With the amount at
  // 0 neither may matter, so the outputs must match exactly.
  a.module->state().reverbAmount = 0.0f;
  b.module->state().reverbAmount = 0.0f;
  b.module->state().reverbLength = 3000.0f;
  b.module->state().ambienceColoring[1].settings.gain = 20.0f;
  a.module->prepare();
  b.module->prepare();
  EXPECT_EQ(a.play({x, x}), b.play({x, x}));
  // Equal outputs could also come from a tank that runs and is then multiplied by 0. The untouched
  // comb history rules that out.
  EXPECT_EQ(a.module->ambience(0).comb[0]->outputHistory[5], 0.0) << "the tank kept its silence";
  // Defaults on a guitar tone: about the input's level, and the two channels differ.
  Rig c;
  c.module->prepare();
  const auto y = c.play({x, x});
  ASSERT_TRUE(qelAllFinite(y[0]));
  // The ratio may lie between half and twice the input's level, about 6 dB either way.
  const double level = qelWindowRms(y[0], 0, x.size()) / qelWindowRms(x, 0, x.size());
  EXPECT_GT(level, 0.5);
  EXPECT_LT(level, 2.0);
  // Both channels get the same tone, so whatever is left in the difference was made by the module.
  // The threshold is relative to the input, 60 dB below it.
  EXPECT_GT(qelWindowRms([&] {
              std::vector<double> d(x.size());
              for (size_t i = 0; i < x.size(); ++i) d[i] = y[0][i] - y[1][i];
              return d;
            }(), 0, x.size()), 1e-3 * qelWindowRms(x, 0, x.size())) << "left and right differ: the image widens";
}

TEST(FxVolume, TweakPages) {
  Rig r;
  qelTweakPageRecorder rec;
  EXPECT_EQ(r.module->addTweakPages(&rec), 1);
  const int32_t D = TWEAK_PAGE_FILTER_D;
  // The stereo pair sits at 8 and 44 and the ambience filters at 96, 132 and 168. Both groups step
  // by 36, but a gap lies between them, so a single running offset would not do.
  const qelTweakPageRow rows[] = {{D, "Stereo, Lows, coloring", 8, 1},
                                  {D, "Stereo, Highs, coloring", 44, 1},
                                  {TWEAK_PAGE_BITMAP, "", -1, 2, "tweak_arrow_right.png"},
                                  {D, "Ambience coloring A", 96, 3},
                                  {D, "Ambience coloring B", 132, 3},
                                  {D, "Ambience coloring C", 168, 3}};
  qelExpectTweakPages(rec, &r.module->heldState(), 332, rows);
  ASSERT_EQ(rec.pages.size(), 6u);
  // The filter pages' options (the stereo pair shows its own range) and counts.
  const int32_t options[] = {0x2000a, 0x2000a, 0, 0, 0, 0};
  for (size_t k = 0; k < 6; ++k) {
    // Page 2 is the bitmap. Its 0 in the options list is never compared and just keeps the list in
    // step with the pages.
    if (rec.pages[k].kind != D) continue;
    EXPECT_EQ(rec.pages[k].options, options[k]) << k;
    EXPECT_EQ(rec.pages[k].count, 1);
  }
  EXPECT_EQ(rec.pages[0].stage, &r.module->voice(0).m_filter);
}

// A mix beyond its knob sounds as its end; values that together would raise the chain by more
// than 120 dB (only a damaged file holds them) sound at the ranges' ends.
TEST(FxVolume, DamagedGainsSoundAtTheRangesEnds) {
  Rig r;
  // Stored turned round, 150 would leave a dry amount of -50, so the gains have to be held to
  // their range and not merely to a sum of 1.
  r.module->setFloat(pc::kMix, 150.0f);
  r.module->prepare();
  EXPECT_NEAR(r.module->wetGain(), 1.0, 1e-6) << "a mix outside 0..100 sounds as its end";
  EXPECT_NEAR(r.module->dryGain(), 0.0, 1e-6);

  // This rig runs in float, whose range ends near 3.4e38, so products of several huge gains
  // overflow here far sooner than in double.
  qelModulationRig<fx_volume, float, 0> d;
  auto& b = d.module->state();
  b.depth1 = b.depth2 = b.reverbAmount = 1e10f;
  // The dry amount goes the other way from the rest: its lowest value is the fully wet end, hence
  // a dry gain of 0 and a wet gain of 1.
  b.dryAmount = -1e10f;
  b.ambienceColoring[0].settings.level = 1e10f;
  d.module->prepare();
  EXPECT_NEAR(d.module->voice(0).m_fWet, 1.0f, 1e-6f);
  EXPECT_NEAR(d.module->voice(1).m_fDry, 0.0f, 1e-6f);
  EXPECT_NEAR(d.module->ambienceGain(), 1.0f, 1e-6f);
  EXPECT_EQ(d.module->dryGain(), 0.0f);
  EXPECT_EQ(d.module->wetGain(), 1.0f);
  auto x = qelModulationTone<float>(20000, 44100.0f);
  // One loud sample in the tone drives the whole chain, so the finite output covers the coloring
  // level too, which has no check of its own above.
  x[100] = 50.0f;
  const auto y = d.play({x, x});
  EXPECT_TRUE(qelAllFinite(y[0]));
  EXPECT_TRUE(qelAllFinite(y[1]));
}
