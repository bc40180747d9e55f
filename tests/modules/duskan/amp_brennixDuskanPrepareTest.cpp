// Preparing the Duskan: feedback factor, supply coupling, the kept reverb, rates.

#include "qelDuskanTestKit.h"

#include <limits>

namespace {

// The stage gains of V3A and the output stage set to 1 (V3B's record already asks for it).
void unityPowerStages(qelDuskanState& s) {
  s.tubes[kDuskanV3A].iUnityGain = 2006;
  s.tubes[kDuskanOutput].iUnityGain = 2006;
}

}  // namespace

TEST(DuskanPrepare, FeedbackFactor) {
  struct Row {
    float coefficient, depth;
    double expected;
  };
  const Row rows[] = {{1.0f, 1.0f, 1.8877207},
                      {-1.0f, 1.0f, -1.8877207},
                      {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.5 * 1.8877207},
                      {1e-40f, 1.0f, 0.0},
                      {1.0f, -1.0f, 8.0}};
  for (const Row& row : rows) {
    qelDuskanRig<double, 1> r;
    unityPowerStages(r.state());
    r.state().nfbCoefficient = row.coefficient;
    r.state().nfbDepth = row.depth;
    r.model->prepare();
    EXPECT_NEAR(r.model->nfbFactor(), row.expected, 1e-6) << row.coefficient << " " << row.depth;
  }
  // With the default records the stage gains lower the factor.
  qelDuskanRig<float, 0> r;
  r.model->prepare();
  const double gains = static_cast<double>(r.model->tube(kDuskanV3A).getStageGain()) *
                       r.model->tube(kDuskanOutput).getStageGain();
  EXPECT_NEAR(r.model->nfbFactor(), 8.0 / (2.0 * std::exp(6.5 / 8.656) * gains), 1e-5);
}

// Every prepare writes the supply's dry factor into byte 36 of every tube record.
TEST(DuskanPrepare, DryFactorReachesEveryTubeRecord) {
  qelDuskanRig<float, 0> r;
  for (qelTubeStageParams& t : r.state().tubes) t.fSupplyScale = 0.123f;
  r.model->prepare();
  for (const qelTubeStageParams& t : r.state().tubes) EXPECT_EQ(t.fSupplyScale, 1.0f);
  r.model->unprepare();
  r.state().powerSupply.influence = 0.4f;
  r.state().powerSupply.capacitor = 0.5f;
  r.model->prepare();
  for (const qelTubeStageParams& t : r.state().tubes) EXPECT_EQ(t.fSupplyScale, 0.8f);
  EXPECT_EQ(r.state().powerSupply.capacitor, 15.0f) << "repaired in the record";
}

TEST(DuskanPrepare, ReverbConvolverIsKeptAcrossPreparesAndRates) {
  qelDuskanDataDir data;
  qelDuskanRig<float, 0> r;
  EXPECT_EQ(r.model->reverb().convolver(), nullptr) << "none before the first prepare";
  r.model->prepare();
  const II_fftconv<float, 0>* first = r.model->reverb().convolver();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(r.model->reverb().loads(), 1);
  r.model->unprepare();
  r.model->prepare();
  EXPECT_EQ(r.model->reverb().loads(), 1);
  r.model->unprepare();
  r.engine.sampleRate = 96000.0f;
  r.model->prepare();
  EXPECT_EQ(r.model->reverb().convolver(), first);
  EXPECT_EQ(r.model->reverb().loads(), 2);
  EXPECT_TRUE(r.engine.shown.empty());
}

// Without its impulse the amplifier plays on, dry, and says so once, outside the lock.
TEST(DuskanPrepare, MissingReverbIsReportedOnceAndTheAmpPlays) {
  const std::string empty = qelTestMakeTempDir("nodata");
  qelSetInstallationDir(empty);
  qelSetDataDir("data");
  qelDuskanRig<float, 0> r;
  r.model->prepare();
  r.model->unprepare();
  r.model->prepare();
  qelResetAppPaths();
  ASSERT_EQ(r.engine.shown.size(), 2u) << "the reason, then the failure";
  for (const auto& m : r.engine.shown) EXPECT_FALSE(m.underLock);
  EXPECT_EQ(r.engine.shown[1].text, "Could not load file " + empty + "/data/reverbs/Amps/Duskan.ewav");
  const std::vector<float> out = r.play(qelPluckedStringDI(44100, 44100.0));
  EXPECT_GT(qelRms(out), 1e-4);
}

// No rate from the engine: the stages design at 44.1 kHz and the output stays finite.
TEST(DuskanPrepare, NoRateStillDesigns) {
  qelDuskanRig<double, 1> r(0.0f);
  r.model->prepare();
  for (double y : r.play(qelPluckedStringDI(8192, 44100.0))) ASSERT_TRUE(std::isfinite(y));
}
