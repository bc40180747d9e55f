// The graphic equaliser: defaults, the knob law through the boost and cut factors,
// preparation from a stored block, the editor binding and the sound of the bands.

#include "engine/qelParamCodes.h"
#include "modules/equaliser/fx_gr8.h"
#include "modules/qelHeldControl.h"
#include "qelEqTestKit.h"
#include "support/qelTweakEditorRecorder.h"

#include <limits>

namespace {

using Rig = qelModulationRig<fx_gr8, double, 1>;
namespace pc = qelParamCode;
constexpr const int32_t (&kGain)[8] = pc::kEqGain;
constexpr const int32_t (&kFrequency)[8] = pc::kEqFrequency;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST(GraphicEq, DefaultsAndCodes) {
  Rig r;
  EXPECT_STREQ(r.module->getTypeName(), "fx_gr8");
  EXPECT_EQ(r.module->getCategory(), 1);
  EXPECT_EQ(r.module->getChunkSize(), 416);
  EXPECT_EQ(r.module->getDefaultChannels(), 2);
  const float frequency[] = {115, 250, 500, 700, 1000, 1400, 2800, 6200};
  const int32_t type[] = {2, 1, 1, 1, 1, 1, 1, 3};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(r.get(kFrequency[k]), frequency[k]);
    EXPECT_EQ(r.get(kGain[k]), 0.0f);
    EXPECT_EQ(r.module->state().bands[k].settings.type, type[k]);
    EXPECT_EQ(r.module->setFloat(kFrequency[k], 300.0f), 0) << "frequency codes are read only";
  }
  EXPECT_EQ(r.module->state().bands[6].settings.Q, 0.33f);
  float v = 3.0f;
  for (int32_t code : {pc::kEqQ[0], pc::kEqType[0], pc::kEqOn[0], pc::kReduction, pc::kPreampGain}) {
    EXPECT_EQ(r.module->setFloat(code, 1.0f), 0);
    EXPECT_EQ(r.module->getFloat(code, &v), 0);
  }
  EXPECT_EQ(v, 3.0f);
}

// The gain a knob value gives its filter: the value times the band's boost or cut factor.
TEST(GraphicEq, KnobLawThroughTheFactors) {
  Rig r;
  r.module->prepare();
  const struct {
    int band;
    float knob, filter;
  } cases[] = {{4, 24.0f, 7.2f}, {4, -24.0f, -24.0f}, {5, -24.0f, -36.0f}, {5, 24.0f, 7.2f}, {1, -10.0f, -5.0f},
               {0, 24.0f, 24.0f}, {6, -24.0f, -12.0f}, {2, 0.0f, 0.0f}};
  for (const auto& c : cases) {
    EXPECT_EQ(r.module->setFloat(kGain[c.band], c.knob), 1);
    EXPECT_NEAR(r.module->filter(c.band).gainDb, c.filter, 1e-5) << c.band << " " << c.knob;
    EXPECT_EQ(r.get(kGain[c.band]), c.knob) << "the knob value reads back, not the filter's gain";
  }
  // A stored factor that is not a number acts as 0.5; a factor 0 cannot boost but still cuts.
  r.module->state().boostScale[3] = kNaN;
  r.module->state().boostScale[2] = 0.0f;
  r.module->setFloat(kGain[3], 10.0f);
  r.module->setFloat(kGain[2], 10.0f);
  EXPECT_NEAR(r.module->filter(3).gainDb, 5.0, 1e-6);
  EXPECT_EQ(r.module->filter(2).gainDb, 0.0);
  r.module->setFloat(kGain[2], -10.0f);
  EXPECT_NEAR(r.module->filter(2).gainDb, -10.0, 1e-6);
}

TEST(GraphicEq, PrepareAppliesTheStoredBlock) {
  Rig r;
  r.module->state().bands[4].settings.gain = kNaN;
  r.module->state().bands[5].settings.gain = -20.0f;
  r.module->state().bands[7].settings.frequency = 30000.0f;
  r.module->state().bands[1].settings.type = 0;
  r.module->state().bands[2].settings.level = 1e10f;
  r.module->state().bands[3].settings.level = -40.0f;
  r.module->state().bands[6].settings.level = 20.0f;
  r.module->prepare();
  // Levels beyond +-32 dB (only a stored block holds them) are designed at the limit.
  EXPECT_NEAR(r.module->filter(2).outputGain, std::exp(32.0 / 8.656), 1e-3);
  EXPECT_NEAR(r.module->filter(3).outputGain, std::exp(-32.0 / 8.656), 1e-6);
  EXPECT_NEAR(r.module->filter(6).outputGain, std::exp(20.0 / 8.656), 1e-4);
  EXPECT_EQ(r.module->state().bands[2].settings.level, 1e10f) << "the block keeps what it held";
  EXPECT_EQ(r.module->heldState().bands[4].settings.gain, 0.5f) << "made safe in the block";
  EXPECT_NEAR(r.module->filter(4).gainDb, 0.15, 1e-6);
  EXPECT_NEAR(r.module->filter(5).gainDb, -30.0, 1e-5);
  // A corner beyond the filter editor's range is designed at the editor's end.
  EXPECT_EQ(r.module->filter(7).frequency, kQelFilterEditorFrequencyRange.hi);
  EXPECT_EQ(r.module->state().bands[7].settings.frequency, 30000.0f) << "the block keeps what it held";
  // At four times the rate the bands are designed for it.
  Rig fast(176400.0f);
  fast.module->prepare();
  EXPECT_EQ(fast.module->filter(0).sampleRate, 176400.0);
}

TEST(GraphicEq, EditorBindsOneBand) {
  Rig r;
  qelTweakEditorRecorder rec;
  for (int32_t band = -1; band <= 8; ++band) r.module->setupFilterTweak(&rec, band);
  ASSERT_EQ(rec.bindings.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(rec.bindings[k].object, &r.module->heldState().bands[k].settings);
    EXPECT_EQ(rec.bindings[k].stage, &r.module->filter(k));
    EXPECT_EQ(rec.bindings[k].count, 1);
    EXPECT_EQ(rec.bindings[k].value, 0x20002);
    EXPECT_TRUE(rec.bindings[k].doubleFilters);
  }
}

TEST(GraphicEq, SoundOfTheBands) {
  // Flat knobs: the input within float precision.
  qelModulationRig<fx_gr8, float, 0> flat;
  flat.module->prepare();
  const auto x = qelModulationTone<float>(30000, 44100.0f);
  const auto y = flat.play({x, x});
  for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(y[1][i], x[i], 1e-4f) << i;

  Rig r;
  r.module->prepare();
  r.module->setFloat(kGain[4], 24.0f);
  EXPECT_NEAR(qelEqGainDb<double>(r, 1000.0), 7.2, 0.1);
  r.module->setFloat(kGain[4], -24.0f);
  EXPECT_NEAR(qelEqGainDb<double>(r, 1000.0), -24.0, 0.3);
  r.module->setFloat(kGain[4], 0.0f);
  r.module->setFloat(kGain[7], 12.0f);
  EXPECT_GT(qelEqGainDb<double>(r, 15000.0), 10.0) << "the top shelf lifts the treble";
  EXPECT_NEAR(qelEqGainDb<double>(r, 200.0), 0.0, 0.5);
}
