// The Duskan's parameters: what each code stores, reads back and reaches.

#include "qelDuskanTestKit.h"

#include "convolver/qelcFFTConvolver.h"

#include <limits>

namespace {

using Rig = qelDuskanRig<double, 1>;

}  // namespace

// Every float code: set, read back, and the record field it lands in.
TEST(DuskanParams, FloatCodesStoreAndReadBack) {
  Rig r;
  struct Row {
    int32_t code;
    float value;
    size_t offset;  // in the record, with the lead channel selected
    float stored;
  };
  r.model->setBool(4, false);  // lead channel
  const Row rows[] = {{1, 3.0f, 1600, 3.0f},    {244, 3.5f, 1600, 3.5f}, {2, 2.0f, 1604, 2.0f},
                      {245, 2.5f, 1604, 2.5f},  {3, 9.0f, 1608, 9.0f},   {246, 8.5f, 1608, 8.5f},
                      {106, 7.0f, 1748, 7.0f},  {107, 6.0f, 1752, 6.0f}, {28, -3.0f, 1860, -3.0f},
                      {248, 4.0f, 1860, 4.0f},  {247, 3.0f, 1764, 3.0f}, {261, 2.0f, 1768, 2.0f},
                      {162, 50.0f, 2232 + 264, 5.0f}};
  for (const Row& row : rows) {
    EXPECT_EQ(r.model->setFloat(row.code, row.value), 1) << row.code;
    EXPECT_EQ(qelReadFloat(*r.model, row.code), row.value) << row.code;
    float stored;
    std::memcpy(&stored, reinterpret_cast<const uint8_t*>(&r.state()) + row.offset, 4);
    EXPECT_EQ(stored, row.stored) << row.code;
  }
  EXPECT_EQ(r.state().cleanTonestack.fBass, 8.0f) << "the clean stack was not touched";
  r.model->setBool(4, true);
  EXPECT_EQ(qelReadFloat(*r.model, 1), 8.0f);
  EXPECT_EQ(qelReadFloat(*r.model, 106), 2.0f);
  float v = 0;
  EXPECT_EQ(r.model->setFloat(999, 1.0f), 0);
  EXPECT_EQ(r.model->getFloat(999, &v), 0);
  EXPECT_EQ(r.model->getFloat(5, &v), 0);
}

TEST(DuskanParams, SwitchCodes) {
  Rig r;
  struct Row {
    int32_t code;
    int32_t DuskanState_field;
  };
  int32_t* fields[] = {&r.state().cleanChannel, &r.state().bright, &r.state().volumeBoost, &r.state().gainBoost};
  const int32_t codes[] = {4, 19, 20, 21};
  for (int k = 0; k < 4; ++k) {
    for (bool on : {true, false, true}) {
      EXPECT_EQ(r.model->setBool(codes[k], on), 1);
      EXPECT_EQ(*fields[k], on ? 2006 : 0);
      bool b = !on;
      EXPECT_EQ(r.model->getBool(codes[k], &b), 1);
      EXPECT_EQ(b, on);
    }
  }
}

TEST(DuskanParams, OutputLevel) {
  Rig r;
  r.model->setFloat(248, 0.0f);
  EXPECT_NEAR(r.model->outputGain(), 0.15748, 1e-5);
  r.model->setFloat(28, 16.0f);
  EXPECT_DOUBLE_EQ(r.model->outputGain(), 1.0);
  r.model->setFloat(248, std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(r.state().outputLevel)) << "stored as given";
  EXPECT_NEAR(r.model->outputGain(), std::exp((0.5 - 16.0) / 8.656), 1e-12);
  EXPECT_EQ(qelReadFloat(*r.model, 248), 0.5f);
  r.model->setFloat(248, 1e10f);
  EXPECT_NEAR(r.model->outputGain() / std::exp(360.0 / 8.656), 1.0, 1e-5) << "held where it stays finite";
}

TEST(DuskanParams, GainPots) {
  Rig r;
  r.model->setFloat(106, 10.0f);
  EXPECT_DOUBLE_EQ(r.model->cleanGainFactor(), 1.0);
  r.model->setFloat(106, 0.0f);
  EXPECT_NEAR(r.model->cleanGainFactor(), 0.0225, 1e-12);
  r.model->setBool(4, false);
  r.model->setFloat(106, 0.0f);
  EXPECT_NEAR(r.model->leadGainFactor(), 0.09, 1e-12);
  r.model->setFloat(106, 10.0f);
  EXPECT_DOUBLE_EQ(r.model->leadGainFactor(), 1.0);
  // Lead volume fully up: almost the whole signal, and the stack sees the network.
  r.model->setFloat(107, 10.0f);
  const double lower = 1.0 / (1.0 / 150000.0 + 1.0 / 1000000.0);
  EXPECT_NEAR(lower, 130434.8, 0.1);
  EXPECT_NEAR(r.model->leadVolumeFactor(), lower / (lower + 1.0), 1e-12);
  EXPECT_NEAR(r.model->leadTonestack().m_loadResistance, lower + 1.0, 1e-6);
  // Halfway with and without the boost's missing shunt.
  r.model->setFloat(107, 5.0f);
  const double p2 = 0.15;
  const double upper = 1.0 / (1.0 / (1e6 * (1 - p2)) + 1.0 / 3.9e6);
  const double shunted = 1.0 / (1.0 / 150000.0 + 1.0 / (1e6 * p2));
  EXPECT_NEAR(r.model->leadVolumeFactor(), shunted / (shunted + upper), 1e-9);
  r.model->setBool(20, true);
  const double open = 1.0 / (1.0 / 1e8 + 1.0 / (1e6 * p2));
  EXPECT_NEAR(r.model->leadVolumeFactor(), open / (open + upper), 1e-9);
}

// The volume-boost voicing follows the switch when the lead channel is selected.
TEST(DuskanParams, VolumeBoostVoicingOnTheLeadChannel) {
  Rig r;
  r.model->prepare();
  r.model->setBool(20, true);  // clean channel: only stored
  EXPECT_EQ(r.model->voicing(23).frequency, 600.0) << "not designed while the clean channel plays";
  r.model->setBool(4, false);
  EXPECT_EQ(r.model->voicing(23).frequency, 220.0);
  EXPECT_EQ(r.model->voicing(25).frequency, 2200.0);
  r.model->setBool(20, false);
  EXPECT_EQ(r.model->voicing(23).frequency, 900.0);
  EXPECT_EQ(r.model->voicing(25).frequency, 250.0);
  EXPECT_EQ(r.model->voicing(24).type, 2);
}

TEST(DuskanParams, ReverbAmount) {
  qelDuskanDataDir data;
  Rig r;
  r.model->setFloat(162, 30.0f);  // before the first prepare: only stored
  EXPECT_EQ(r.state().reverb.fMix, 3.0f);
  r.model->prepare();
  auto* conv = dynamic_cast<const qelcFFTConvolver<double, 1, 9, 512>*>(r.model->reverb().convolver());
  ASSERT_NE(conv, nullptr);
  r.model->setFloat(162, 50.0f);
  EXPECT_EQ(r.state().reverb.fMix, 5.0f);
  EXPECT_NEAR(conv->wet(), 0.3f, 1e-6);
  EXPECT_TRUE(conv->isEnabled());
  EXPECT_EQ(qelReadFloat(*r.model, 162), 50.0f);
  r.model->setFloat(162, 100.0f);
  EXPECT_EQ(conv->wet(), 1.0f);
  EXPECT_LE(std::fabs(conv->dry()), std::ldexp(1.0f, -26)) << "dry 0 (the per-sample path never uses it)";
  // Played, the reverb holds what it heard; at 0.2 it stops and forgets it.
  r.play(qelPluckedStringDI(4096, 44100.0));
  auto heard = [conv] {
    double sum = 0;
    for (int32_t age = 0; age < conv->partitionCount(); ++age)
      for (int32_t i = 0; i < 512; ++i) sum += std::fabs(conv->inputSpectrum(0, age)[i]);
    return sum;
  };
  EXPECT_GT(heard(), 0.0);
  EXPECT_GT(conv->fadeGain(0), 0.0);
  r.model->setFloat(162, 0.2f);
  EXPECT_EQ(r.state().reverb.fMix, 0.02f);
  EXPECT_NEAR(conv->wet(), 0.0904f, 1e-4);
  EXPECT_FALSE(conv->isEnabled());
  EXPECT_EQ(heard(), 0.0);
  EXPECT_EQ(conv->fadeGain(0), 0.0);
}
