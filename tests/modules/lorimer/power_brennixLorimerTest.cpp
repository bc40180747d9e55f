// The Lorimer power amp: its defaults on the line's record, its one code, preparation
// (no reverb read), the supply per channel and its Tweak pages.

#include "qelLorimerTestKit.h"

#include "engine/qelParamCodes.h"
#include "modules/lorimer/power_brennixLorimer.h"
#include "support/qelTweakPageRows.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

using Rig = qelLorimerRig<float, 0, power_brennixLorimer>;
using RigD = qelLorimerRig<double, 1, power_brennixLorimer>;

}  // namespace

TEST(LorimerPower, DefaultsAndOutputLevel) {
  Rig r;
  EXPECT_EQ(r.model->getChunkSize(), 2300);
  EXPECT_EQ(r.model->getCategory(), 2);
  EXPECT_EQ(r.model->getDefaultCabinet(), "");
  EXPECT_EQ(r.state().signalIO.inputLevel, 10.0f);
  EXPECT_EQ(std::string(r.state().reverb.szFileName), "Amps/Lorimer spring.ewav");
  float v = -1;
  EXPECT_EQ(r.model->getFloat(pc::kPowerOutput, &v), 1);
  EXPECT_EQ(v, 0.0f);
  r.model->prepare();
  struct Row {
    float level;
    double factor;
  };
  for (const Row& row : {Row{0, std::exp(-20 / 8.656)}, {32, 4.0}, {-32, std::exp(-52 / 8.656)},
                         {std::numeric_limits<float>::quiet_NaN(), std::exp(-19.5 / 8.656)}}) {
    EXPECT_EQ(r.model->setFloat(pc::kPowerOutput, row.level), 1);
    EXPECT_NEAR(r.model->outputFactor(), row.factor, 2e-3 * row.factor) << row.level;
  }
  qelExpectForeignCodes(*r.model, {pc::kReverbAmount, pc::kTypeA, pc::kClean, pc::kBass, pc::kPowerDrive});
}

// Each prepare writes the supply's dry factor into every tube record (0.95 from the
// default supply, 0.75 when its influence is marked unset) and reads no spring impulse.
TEST(LorimerPower, PrepareWritesDryFactorAndLoadsNoReverb) {
  const std::string empty = qelTestMakeTempDir("nodata");
  qelSetInstallationDir(empty);
  qelSetDataDir("data");
  for (auto [influenceValid, dry] : {std::pair{2006, 0.95f}, {0, 0.75f}}) {
    Rig r;
    r.state().powerSupply.influenceValid = influenceValid;
    r.model->prepare();
    r.model->unprepare();
    r.model->prepare();
    EXPECT_TRUE(r.engine.shown.empty());
    for (const qelTubeStageParams* t : {&r.state().tubeV1A, &r.state().tubeV1B, &r.state().tubeV2A,
                                        &r.state().tubeV2B, &r.state().tubeV3A, &r.state().tubeV3B,
                                        &r.state().tubeOutput})
      EXPECT_EQ(t->fSupplyScale, dry) << influenceValid;
  }
  qelResetAppPaths();
}

// The default supply starts empty at every prepare and, with nothing drained, follows
// 1 - (1 - R)^n.
TEST(LorimerPower, SupplyRechargesFromEmpty) {
  for (float fs : {44100.0f, 96000.0f}) qelExpectSupplyRechargesFromEmpty<RigD>(fs);
  RigD r;
  r.model->prepare();
  EXPECT_EQ(r.model->powerSupply().getSupplyLevel(), 0.0) << "the default block's supply";
  r.play(std::vector<double>(64, 0.0));
  EXPECT_GT(r.model->powerSupply().getSupplyLevel(), 0.04);
  r.model->unprepare();
  r.model->prepare();
  EXPECT_EQ(r.model->powerSupply().getSupplyLevel(), 0.0) << "empty again after the next prepare";
}

// Each channel has its own supply: a loud channel 0 does not sag channel 1.
TEST(LorimerPower, ChannelsSagApart) {
  RigD r;
  r.model->prepare();
  qelAlignedBuffer<double> block[2];
  block[0].allocate(4096);
  block[1].allocate(4096);
  for (int i = 0; i < 4096; ++i) {
    block[0].pData[i] = 0.5 * std::sin(0.05 * i);
    block[1].pData[i] = 0.0;
  }
  r.model->process(block, 4096, 2);
  for (int i = 0; i < 4096; ++i) ASSERT_TRUE(std::isfinite(block[0].pData[i]));
  // Channel 1 saw silence: its output is what silence gives alone.
  RigD alone;
  alone.model->prepare();
  const std::vector<double> quiet = alone.play(std::vector<double>(4096, 0.0));
  for (int i = 0; i < 4096; ++i) ASSERT_NEAR(block[1].pData[i], quiet[static_cast<size_t>(i)], 1e-12) << i;
}

TEST(LorimerPower, TweakPages) {
  Rig r;
  qelTweakPageRecorder pages;
  EXPECT_EQ(r.model->addTweakPages(&pages), 1);
  const qelTweakPageRow rows[] = {
      {TWEAK_PAGE_TUBE, "Driver stage V3B", 920, 1},
      {TWEAK_PAGE_TUBE, "Output stage", 1100, 3},
      {TWEAK_PAGE_POWER_SUPPLY, "Power supply", 1428, 4},
      {TWEAK_PAGE_TRANSFORMER, "Output transformer", 1516, 4},
      {TWEAK_PAGE_NFB, "Feedback loop (NFB)", 1508, 4},
      {TWEAK_PAGE_SIGNAL_IO, "Signal input / output", 1928, 4},
  };
  qelExpectModelTweakPages(pages, &r.model->heldState(), sizeof(qelLorimerParams), rows);
}

// A DI through the power amp alone: bounded, at a usable level.
TEST(LorimerPower, PlaysADi) {
  Rig r;
  r.model->prepare();
  const std::vector<float> out = r.play(qelPluckedStringDI(44100, 44100.0));
  for (float v : out) ASSERT_TRUE(std::isfinite(v));
  EXPECT_GT(qelRms(out, 4410), 1e-3);
  EXPECT_LT(qelRms(out, 4410), 2.0);
}
