// The Duskan power amp: its defaults on the line's record, its codes, preparation, the
// supply's recharge, the transformer bypass and its Tweak pages.

#include "qelDuskanTestKit.h"

#include "engine/qelParamCodes.h"
#include "support/qelTweakPageRows.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

using Rig = qelDuskanRig<float, 0, power_brennixDuskan>;
using RigD = qelDuskanRig<double, 1, power_brennixDuskan>;

bool allZero(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i] != 0) return false;
  return true;
}

}  // namespace

TEST(DuskanPower, DefaultBlock) {
  Rig r;
  const qelDuskanState& s = r.state();
  EXPECT_EQ(r.model->getChunkSize(), 2696);
  EXPECT_EQ(r.model->getCategory(), 2);
  EXPECT_STREQ(r.model->getTypeName(), "power_brennixDuskan");
  EXPECT_EQ(r.model->getDefaultCabinet(), "");
  EXPECT_TRUE(allZero(&s.tubes[kDuskanV1A], 5 * sizeof(qelTubeStageParams))) << "preamp records untouched";
  EXPECT_EQ(s.signalIO.inputLevel, 10.0f);
  EXPECT_EQ(std::string(s.reverb.szFileName), "Amps/Duskan.ewav");
  EXPECT_TRUE(allZero(s.reverb.szFileName + 16, 256 - 16)) << "no trace of a longer name";
  EXPECT_EQ(s.reverb.fMix, 0.0f);
  EXPECT_EQ(s.presence, 5.0f);
  EXPECT_EQ(s.resonance, 5.0f);
  EXPECT_EQ(s.powerSupply.templateIndex, 4);
  EXPECT_EQ(s.powerSupply.drainFactor, 0.02f);
  EXPECT_EQ(s.powerSupply.capacitor, 5.0f);
  EXPECT_EQ(s.powerSupply.influence, 0.1f);
  EXPECT_EQ(s.tubes[kDuskanV3A].fSupplyVolt, 380.0f);
  EXPECT_EQ(s.tubes[kDuskanV3A].fRp, 400.0f);
  EXPECT_EQ(s.tubes[kDuskanV3B].fSupplyVolt, 380.0f);
  EXPECT_EQ(s.tubes[kDuskanOutput].fSupplyVolt, 480.0f);
  EXPECT_EQ(s.tubes[kDuskanOutput].fBiasClass, 0.25f);
  EXPECT_EQ(s.nfbCoefficient, 1.0f);
  EXPECT_EQ(s.nfbDepth, 1.0f);
}

// A reset writes the named fields only: the preamp's records and reserved bytes stay.
TEST(DuskanPower, ResetKeepsPreampRecordsAndReservedBytes) {
  Rig r;
  qelDuskanState& s = r.state();
  std::memset(&s.tubes[kDuskanV1A], 0x5a, 5 * sizeof(qelTubeStageParams));
  std::memset(s.reserved1888, 0x33, sizeof s.reserved1888);
  std::memset(s.reserved2568, 0x44, sizeof s.reserved2568);
  s.presence = 9.0f;
  EXPECT_EQ(r.model->OnSetPreset(nullptr, 0), 1);
  const auto* b = reinterpret_cast<const unsigned char*>(&s.tubes[kDuskanV1A]);
  for (size_t i = 0; i < 5 * sizeof(qelTubeStageParams); ++i) ASSERT_EQ(b[i], 0x5a) << i;
  for (uint8_t v : s.reserved1888) EXPECT_EQ(v, 0x33);
  for (uint8_t v : s.reserved2568) EXPECT_EQ(v, 0x44);
  EXPECT_EQ(s.presence, 5.0f);
}

TEST(DuskanPower, Codes) {
  Rig r;
  EXPECT_EQ(qelReadFloat(*r.model, pc::kPowerOutput), 0.0f);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kAmpPresence), 5.0f);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kAmpResonance), 5.0f);
  r.model->prepare();
  EXPECT_NEAR(r.model->outputGain(), std::exp(-16.0 / 8.656), 1e-6);
  struct Row {
    int32_t code;
    float value;
    double gain;
  };
  const Row rows[] = {{pc::kPowerOutput, 16.0f, 1.0},
                      {pc::kOutputLevel, 16.0f, 1.0},
                      {pc::kPowerOutput, 32.0f, std::exp(16.0 / 8.656)},
                      {pc::kOutputLevel, -32.0f, std::exp(-48.0 / 8.656)},
                      {pc::kPowerOutput, std::numeric_limits<float>::quiet_NaN(), std::exp(-15.5 / 8.656)}};
  for (const Row& row : rows) {
    EXPECT_EQ(r.model->setFloat(row.code, row.value), 1);
    EXPECT_NEAR(r.model->outputGain(), row.gain, 1e-5 * row.gain) << row.code << " " << row.value;
  }
  EXPECT_EQ(qelReadFloat(*r.model, pc::kPowerOutput), 0.5f) << "a stored NaN reads back made safe";
  r.model->setFloat(pc::kAmpPresence, 7.0f);
  EXPECT_EQ(r.state().presence, 7.0f);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kAmpPresence), 7.0f);

  // Foreign codes change nothing.
  qelExpectForeignCodes(*r.model, {pc::kReverbAmount, pc::kClean, pc::kGain1, pc::kBass, pc::kFeature1});
}

TEST(DuskanPower, FeedbackGain) {
  struct Row {
    float coefficient, depth;
    double expected;  // with unity stage gains
  };
  const double design = 8.0 / (2.0 * std::exp(6.5 / 8.656));
  const Row rows[] = {{1.0f, 1.0f, design},
                      {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.5 * design},
                      {0.0f, 1.0f, 0.0},
                      {-1.0f, 1.0f, -design},
                      {0.5f, -1.0f, 4.0}};
  for (const Row& row : rows) {
    RigD r;
    r.state().tubes[kDuskanV3A].iUnityGain = 2006;
    r.state().tubes[kDuskanOutput].iUnityGain = 2006;
    r.state().nfbCoefficient = row.coefficient;
    r.state().nfbDepth = row.depth;
    r.model->prepare();
    EXPECT_NEAR(r.model->nfbGain(), row.expected, 1e-6) << row.coefficient << " " << row.depth;
    EXPECT_EQ(r.model->nfbState(0), 0.0);
  }
}

// Each prepare writes the dry factor into the three power records only, and reads no
// reverb impulse (none is there, and nothing is reported).
TEST(DuskanPower, PrepareWritesDryFactorAndLoadsNoReverb) {
  const std::string empty = qelTestMakeTempDir("nodata");
  qelSetInstallationDir(empty);
  qelSetDataDir("data");
  Rig r;
  r.model->prepare();
  r.model->unprepare();
  r.model->prepare();
  qelResetAppPaths();
  EXPECT_TRUE(r.engine.shown.empty());
  for (int k : {kDuskanV3A, kDuskanV3B, kDuskanOutput}) EXPECT_EQ(r.state().tubes[k].fSupplyScale, 0.95f) << k;
  EXPECT_TRUE(allZero(&r.state().tubes[kDuskanV1A], 5 * sizeof(qelTubeStageParams)));
}

// Without drain the empty supply charges by 1 - (1 - R)^n, R = 0.0008 * 44100 / fs.
TEST(DuskanPower, SupplyRechargesFromEmpty) {
  for (float fs : {44100.0f, 96000.0f}) qelExpectSupplyRechargesFromEmpty<RigD>(fs);
}

// A bypassed transformer (matching 0) has no feedback tap. Played first, then bypassed
// and prepared again (the feedback network keeps its history across a prepare), with
// the loop gain far above 1: the tap stays 0 and the output is the bypass path's, the
// 20 Hz one-pole high-pass of the output stage, sample for sample the same as with the
// loop open.
TEST(DuskanPower, BypassedTransformerFeedsNothingBack) {
  auto render = [](float coefficient, bool checkTap) {
    Rig r;
    r.model->prepare();
    r.play(qelPluckedStringDI(8192, 44100.0));
    r.state().transformer.iMatching = 0;
    r.state().nfbCoefficient = coefficient;
    r.state().nfbDepth = -1.0f;  // gain 8 * coefficient
    r.model->unprepare();
    r.model->prepare();
    r.model->setFloat(pc::kPowerOutput, 16.0f);
    EXPECT_EQ(r.model->nfbGain(), 8.0f * coefficient);
    const std::vector<double> di = qelPluckedStringDI(16384, 44100.0);
    std::vector<float> out;
    for (size_t pos = 0; pos < di.size(); pos += 1024) {
      const std::vector<float> part = r.play(std::vector<double>(di.begin() + pos, di.begin() + pos + 1024));
      out.insert(out.end(), part.begin(), part.end());
      if (checkTap) {
        EXPECT_EQ(r.model->nfbState(0), 0.0f) << "after frame " << pos + 1024;
      }
    }
    return out;
  };
  const std::vector<float> looped = render(10.0f, true);
  const std::vector<float> open = render(0.0f, false);
  EXPECT_LT(qelFinitePeak(looped), 10.0);
  EXPECT_GT(qelRms(looped), 1e-4);
  ASSERT_EQ(looped.size(), open.size());
  for (size_t i = 0; i < looped.size(); ++i) ASSERT_EQ(looped[i], open[i]) << "frame " << i;
}

TEST(DuskanPower, TweakPages) {
  Rig r;
  qelTweakPageRecorder pages;
  EXPECT_EQ(r.model->addTweakPages(&pages), 1);
  const qelTweakPageRow rows[] = {
      {TWEAK_PAGE_TUBE, "Triode (V3A)", 900, 1},
      {TWEAK_PAGE_TUBE, "Triode (V3B)", 1080, 2},
      {TWEAK_PAGE_BITMAP, "Master Volume", -1, 3, "tweak_gain.png"},
      {TWEAK_PAGE_TUBE, "Output stage", 1260, 4},
      {TWEAK_PAGE_POWER_SUPPLY, "Power supply", 1772, 5},
      {TWEAK_PAGE_TRANSFORMER, "Output transformer", 1864, 5},
      {TWEAK_PAGE_NFB, "Feedback loop (NFB)", 1852, 5},
      {TWEAK_PAGE_SIGNAL_IO, "Signal input / output", 1988, 5},
  };
  qelExpectModelTweakPages(pages, &r.model->heldState(), sizeof(qelDuskanState), rows);
}

// A DI through the power amp alone: a clear, bounded signal at a usable level.
TEST(DuskanPower, PlaysADi) {
  Rig r;
  r.model->prepare();
  const std::vector<float> out = r.play(qelPluckedStringDI(2 * 44100, 44100.0));
  for (float v : out) ASSERT_TRUE(std::isfinite(v));
  const double level = qelRms(out, 4410);
  EXPECT_GT(level, 1e-3);
  EXPECT_LT(level, 2.0);
}
