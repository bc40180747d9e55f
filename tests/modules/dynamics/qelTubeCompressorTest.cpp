// The tube compressor: block and defaults, codes, the preparation of its stages (the
// attenuation copy, bass cut, transformer, drive), its Tweak pages, stored values that
// would break the stages, and its sound on a guitar-like signal.

#include "modules/dynamics/compressor_tube.h"
#include "engine/qelParamCodes.h"
#include "modules/modulation/qelModulationTestKit.h"
#include "support/qelTweakPageRows.h"

#include <limits>

namespace {

namespace pc = qelParamCode;

using Rig = qelModulationRig<compressor_tube, double, 1>;

// Reads the attenuation from the stage's own copy of its parameters. Preparation works it out
// there, and the record in the preset block does not receive it.
double attenuationOf(const qelcTube3<double, 1>& stage) { return stage.m_params.fAttenuationDb; }

}  // namespace

TEST(TubeCompressor, DefaultsAndRecords) {
  Rig r;
  EXPECT_STREQ(r.module->getTypeName(), "compressor_tube");
  EXPECT_EQ(r.module->getCategory(), 1);
  EXPECT_EQ(r.module->getChunkSize(), 592);
  EXPECT_EQ(r.module->getDefaultChannels(), 1);
  const auto& b = r.module->state();
  EXPECT_EQ(b.attack, 10.0f);
  EXPECT_EQ(b.release, 100.0f);
  EXPECT_EQ(b.threshold, -24.0f);
  EXPECT_EQ(b.compression, 4.0f);
  EXPECT_EQ(b.saturation, 0.0f);
  EXPECT_EQ(b.bassCut, 2006);
  EXPECT_EQ(b.outputLevel, 0.0f);
  // The two tube stages share most of their defaults and differ in voicing, cathode capacitor flag
  // and headroom, so only those three vary in the table.
  const struct {
    const qelTubeStageParams& p;
    int32_t character, noCap;
    float headroom;
  } stages[] = {{b.inputStage, 5, 0, 0.0f}, {b.outputStage, 2, 2006, -16.0f}};
  for (const auto& s : stages) {
    EXPECT_EQ(s.p.iTubeType, 1);
    EXPECT_EQ(s.p.fMu, 100.0f);
    EXPECT_EQ(s.p.iVoicing, s.character);
    EXPECT_EQ(s.p.fSupplyVolt, 450.0f);
    EXPECT_EQ(s.p.fClipSoftness, 1.0f);
    EXPECT_EQ(s.p.fCk, 0.01f);
    EXPECT_EQ(s.p.fRg, 1.0f);
    EXPECT_EQ(s.p.iNoCathodeCap, s.noCap);
    EXPECT_EQ(s.p.fHeadroomDb, s.headroom);
  }
  EXPECT_EQ(b.transformer.iMatching, 3);
  EXPECT_EQ(b.transformer.fPrimaryHighpassHz, 10.0f);
  EXPECT_EQ(b.transformer.fSecondaryLowpassHz, 12000.0f);
  EXPECT_EQ(b.transformer.fDirectContribution, 0.05f);
  EXPECT_EQ(b.transformer.fMatching, -1.0f);
  EXPECT_EQ(b.transformer.fFluxLeakage, 0.0003f);
}

TEST(TubeCompressor, CodesAndLaws) {
  Rig r;
  r.module->prepare();
  // The stage has 12 dB of make-up built into its output level. A setting of -16 therefore gives
  // e^(-4 / 8.656) = 0.63, and +16 gives e^(28 / 8.656), about 25.4.
  EXPECT_NEAR(r.module->outputGain(), 4.0, 2e-3) << "0 dB is e^(12 / 8.656)";
  // Drive is the saturation plus 0.1, so a saturation of 0 still leaves a non-zero drive to
  // invert. The expected value is a float widened to double, because 0.1 as a double would not
  // compare equal.
  EXPECT_EQ(r.module->drive(), static_cast<double>(0.1f));
  EXPECT_NEAR(r.module->driveInverse(), 10.0, 1e-6);
  // The default bass cut flag is stored as 2006 and counts as on, which gives 200 Hz. Switched
  // off, the filter stays in the path with its corner at 10 Hz.
  EXPECT_EQ(r.module->bassCut().frequency, 200.0);
  const struct {
    int32_t code;
    float value;
  } floats[] = {{pc::kAttackMs, 5},    {pc::kReleaseMs, 300},     {pc::kThreshold, -30},
                {pc::kCompression, 2}, {pc::kEffectOutput, -16}, {pc::kSaturation, 10}};
  for (const auto& c : floats) {
    EXPECT_EQ(r.module->setFloat(c.code, c.value), 1);
    EXPECT_EQ(r.get(c.code), c.value) << c.code;
  }
  EXPECT_EQ(r.module->core().getAttack(), 5.0);
  EXPECT_EQ(r.module->core().getSlope(), 0.5);
  EXPECT_NEAR(r.module->outputGain(), std::exp(-4.0 / 8.656), 1e-6);
  EXPECT_NEAR(r.module->drive(), 10.1, 1e-5);
  EXPECT_NEAR(r.module->driveInverse(), 1.0 / 10.1, 1e-6);
  r.module->setFloat(pc::kEffectOutput, 16.0f);
  EXPECT_NEAR(r.module->outputGain(), std::exp(28.0 / 8.656), 1e-4);

  bool on = true;
  EXPECT_EQ(r.module->setBool(pc::kFeature1, false), 1);
  EXPECT_EQ(r.module->getBool(pc::kFeature1, &on), 1);
  EXPECT_FALSE(on);
  EXPECT_EQ(r.module->bassCut().frequency, 10.0);
  // The constant must be 6.283f here. With the full value of two pi the pole would differ by about
  // 4e-8, more than the tolerance of 1e-9.
  EXPECT_NEAR(r.module->bassCut().foPole, std::exp(-6.283f * 10.0 / 44100.0), 1e-9);
  r.module->setBool(pc::kFeature1, true);
  EXPECT_EQ(r.module->bassCut().frequency, 200.0);
  // The gain (1 + pole) / 2 gives a first-order high-pass unity gain at half the sample rate. At
  // 200 Hz the pole is 0.9719 and the gain 0.9860.
  EXPECT_NEAR(r.module->bassCut().foGain, (1.0 + std::exp(-6.283f * 200.0 / 44100.0)) / 2.0, 1e-9);

  float v = 0.0f;
  EXPECT_EQ(r.module->getFloat(pc::kReduction, &v), 0);
  EXPECT_FLOAT_EQ(v, static_cast<float>(r.module->core().getReductionReading()));
  EXPECT_EQ(r.module->setFloat(pc::kReduction, 1.0f), 0);
  EXPECT_EQ(r.module->setFloat(pc::kAttack, 1.0f), 0);
}

TEST(TubeCompressor, PreparedStages) {
  Rig r;
  r.module->prepare();
  // 8.656 * ln(0.02) is -33.86 dB, the same figure the output stage is checked against.
  EXPECT_NEAR(attenuationOf(r.module->inputStage()), 8.656 * std::log(0.02), 1e-4);
  EXPECT_NEAR(attenuationOf(r.module->outputStage()), -33.86, 0.01);
  // If the computed attenuation were written back here, merely preparing the module would change
  // the preset that gets saved.
  EXPECT_EQ(r.module->state().inputStage.fAttenuationDb, 0.0f) << "the block keeps its record";
  EXPECT_FALSE(r.module->transformer().m_bBypass);
  EXPECT_NEAR(r.module->transformer().m_fMatching, 9000.0, 1e-6);
  // Matching 0: only the 20 Hz one-pole.
  Rig bypass;
  bypass.module->state().transformer.iMatching = 0;
  bypass.module->prepare();
  EXPECT_TRUE(bypass.module->transformer().m_bBypass);
  // A rate change reaches every stage at the next prepare.
  Rig fast(176400.0f);
  fast.module->prepare();
  EXPECT_EQ(fast.module->core().getSampleRate(), 176400.0);
  EXPECT_EQ(fast.module->bassCut().sampleRate, 176400.0);
}

// Stored values that would make the stages non-finite: a saturation of -0.1 and a mu of 0.
TEST(TubeCompressor, StoredValuesThatWouldBreakTheStages) {
  // A saturation of -0.1 plus the fixed 0.1 makes a drive of 0, whose inverse is infinite; -5
  // would make the drive negative. The mu of 1e-40 is not zero but lies below the smallest normal
  // float, so a plain test against 0 would let it through.
  const struct {
    float saturation, mu;
  } cases[] = {{-0.1f, 0.0f}, {-5.0f, -20.0f}, {std::numeric_limits<float>::quiet_NaN(), 1e-40f}};
  for (const auto& c : cases) {
    qelModulationRig<compressor_tube, float, 0> r;
    r.module->state().saturation = c.saturation;
    r.module->state().inputStage.fMu = c.mu;
    r.module->state().outputStage.fMu = c.mu;
    r.module->prepare();
    EXPECT_TRUE(std::isfinite(r.module->driveInverse()));
    EXPECT_GE(r.module->drive(), 0.1f);
    EXPECT_NEAR(r.module->inputStage().m_params.fAttenuationDb, -33.86f, 0.01f) << "the tube type's mu";
    const auto y = r.play(qelModulationTone<float>(8000, 44100.0f));
    EXPECT_TRUE(qelAllFinite(y));
    // Finite output alone would also be met by silence, so some signal has to come through as
    // well.
    EXPECT_GT(qelWindowRms(y, 0, y.size()), 1e-3);
  }
}

TEST(TubeCompressor, TweakPages) {
  Rig r;
  qelTweakPageRecorder rec;
  EXPECT_EQ(r.module->addTweakPages(&rec), 1);
  // The two tube records are 180 bytes each: 16 + 180 = 196 and 196 + 180 = 376. Any change to the
  // record's size moves the later pages and breaks stored presets.
  const qelTweakPageRow rows[] = {{TWEAK_PAGE_TUBE, "Input stage", 16, 1},
                                  {TWEAK_PAGE_TUBE, "Output stage", 196, 2},
                                  {TWEAK_PAGE_TRANSFORMER, "Output transformer", 376, 3}};
  qelExpectTweakPages(rec, &r.module->heldState(), 592, rows);
  // The page must carry the live input stage, not a copy. The cast matters because the interface
  // part of an object can lie at another address than the object itself.
  EXPECT_EQ(rec.pages[0].stage, static_cast<const II_qelcTube*>(&r.module->inputStage()));
}

// A guitar DI through the defaults: loud notes are held back more than quiet ones, the
// make-up gain brings the level up, nothing runs away.
TEST(TubeCompressor, SoundOnAGuitarSignal) {
  // Two separate modules, so that the envelope left by the loud signal cannot hold back the quiet
  // one.
  qelModulationRig<compressor_tube, float, 0> loud, quiet;
  loud.module->prepare();
  quiet.module->prepare();
  const auto x = qelModulationTone<float>(44100, 44100.0f);
  std::vector<float> soft(x.size());
  for (size_t i = 0; i < x.size(); ++i) soft[i] = 0.05f * x[i];
  const auto a = loud.play(x);
  const auto b = quiet.play(soft);
  ASSERT_TRUE(qelAllFinite(a));
  ASSERT_TRUE(qelAllFinite(b));
  const double inRatio = qelWindowRms(x, 0, x.size()) / qelWindowRms(soft, 0, soft.size());
  const double outRatio = qelWindowRms(a, 0, a.size()) / qelWindowRms(b, 0, b.size());
  // The inputs differ by a factor of 20, so the outputs may differ by less than 12.
  EXPECT_LT(outRatio, 0.6 * inRatio) << "compression narrows the difference";
  EXPECT_GT(qelWindowRms(b, 0, b.size()), qelWindowRms(soft, 0, soft.size())) << "make-up gain";
  EXPECT_LT(qelWindowRms(a, 0, a.size()), 4.0);
}

// Set-up tube stages start far from rest; preparation lets them settle on silence first.
TEST(TubeCompressor, StartsWithoutAThump) {
  // A given number of samples lasts only a quarter as long at 176400 Hz as at 44100, so settling
  // that suffices at one rate may not suffice at the other. The input is 0.2 seconds of silence,
  // and whatever comes out is the stages' own drift.
  for (float rate : {44100.0f, 176400.0f}) {
    qelModulationRig<compressor_tube, float, 0> r(rate);
    r.module->prepare();
    const auto y = r.play(std::vector<float>(static_cast<size_t>(rate * 0.2f), 0.0f));
    double peak = 0;
    for (float v : y) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    EXPECT_LT(peak, 1e-2) << rate;
  }
}
