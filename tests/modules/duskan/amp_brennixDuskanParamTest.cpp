// The Duskan's parameters: what each code stores, reads back and reaches.

#include "qelDuskanTestKit.h"

#include "convolver/qelcFFTConvolver.h"
#include "engine/qelParamCodes.h"

#include <limits>

namespace {

namespace pc = qelParamCode;

using Rig = qelDuskanRig<double, 1>;

}  // namespace

// Every float code: set, read back, and the record field it lands in.
TEST(DuskanParams, FloatCodesStoreAndReadBack) {
  Rig r;
  struct Row {
    int32_t code;
    float value;
    // Byte position of the field in the record, checked raw, so a member that moves in the record
    // fails here even when set and get still agree.
    size_t offset;  // in the record, with the lead channel selected
    float stored;
  };
  r.model->setBool(pc::kClean, false);  // lead channel
  // Paired codes such as kBass and kAmpBass share one field, so their rows carry different values:
  // if the second code stored nothing, the first one's value would still be there and fail the
  // check. The reverb amount is stored as a tenth, 50 becoming 5, yet reads back as 50.
  const Row rows[] = {{pc::kBass, 3.0f, 1600, 3.0f},
                      {pc::kAmpBass, 3.5f, 1600, 3.5f},
                      {pc::kMid, 2.0f, 1604, 2.0f},
                      {pc::kAmpMid, 2.5f, 1604, 2.5f},
                      {pc::kTreble, 9.0f, 1608, 9.0f},
                      {pc::kAmpTreble, 8.5f, 1608, 8.5f},
                      {pc::kGain1, 7.0f, 1748, 7.0f},
                      {pc::kGain2, 6.0f, 1752, 6.0f},
                      {pc::kOutputLevel, -3.0f, 1860, -3.0f},
                      {pc::kPowerOutput, 4.0f, 1860, 4.0f},
                      {pc::kAmpPresence, 3.0f, 1764, 3.0f},
                      {pc::kAmpResonance, 2.0f, 1768, 2.0f},
                      {pc::kReverbAmount, 50.0f, 2232 + 264, 5.0f}};
  for (const Row& row : rows) {
    EXPECT_EQ(r.model->setFloat(row.code, row.value), 1) << row.code;
    EXPECT_EQ(qelReadFloat(*r.model, row.code), row.value) << row.code;
    float stored;
    std::memcpy(&stored, reinterpret_cast<const uint8_t*>(&r.state()) + row.offset, 4);
    EXPECT_EQ(stored, row.stored) << row.code;
  }
  EXPECT_EQ(r.state().cleanTonestack.fBass, 8.0f) << "the clean stack was not touched";
  // The same codes now address the clean channel: kGain1 reads 2 here although the rows wrote 7,
  // which went to the lead channel's own field.
  r.model->setBool(pc::kClean, true);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kBass), 8.0f);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kGain1), 2.0f);
  float v = 0;
  // 999 and 5 are numbers no parameter table names: the point is that they are refused.
  EXPECT_EQ(r.model->setFloat(999, 1.0f), 0);
  EXPECT_EQ(r.model->getFloat(999, &v), 0);
  EXPECT_EQ(r.model->getFloat(5, &v), 0);  // as a number
}

TEST(DuskanParams, SwitchCodes) {
  Rig r;
  struct Row {
    int32_t code;
    int32_t DuskanState_field;
  };
  // Runs parallel to codes below: entry k of one belongs to entry k of the other.
  int32_t* fields[] = {&r.state().cleanChannel, &r.state().bright, &r.state().volumeBoost, &r.state().gainBoost};
  const int32_t codes[] = {pc::kClean, pc::kFeature1, pc::kFeature2, pc::kFeature3};
  for (int k = 0; k < 4; ++k) {
    // On, off, on: each change of value is seen in both directions, whatever the switch's default
    // was.
    for (bool on : {true, false, true}) {
      EXPECT_EQ(r.model->setBool(codes[k], on), 1);
      EXPECT_EQ(*fields[k], on ? 2006 : 0);
      // Starts as the opposite of the expected answer, so a getBool that wrote nothing would fail.
      bool b = !on;
      EXPECT_EQ(r.model->getBool(codes[k], &b), 1);
      EXPECT_EQ(b, on);
    }
  }
}

TEST(DuskanParams, OutputLevel) {
  Rig r;
  r.model->setFloat(pc::kPowerOutput, 0.0f);
  // The gain is exp((level - 16) / 8.656): level 0 gives exp(-1.848) = 0.15748 and level 16 gives
  // exactly 1. It follows the setter at once, with no prepare.
  EXPECT_NEAR(r.model->outputGain(), 0.15748, 1e-5);
  r.model->setFloat(pc::kOutputLevel, 16.0f);
  EXPECT_DOUBLE_EQ(r.model->outputGain(), 1.0);
  r.model->setFloat(pc::kPowerOutput, std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(r.state().outputLevel)) << "stored as given";
  // The record keeps the NaN, but the gain and the read-back both take 0.5 in its place, which
  // gives about 0.167.
  EXPECT_NEAR(r.model->outputGain(), std::exp((0.5 - 16.0) / 8.656), 1e-12);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kPowerOutput), 0.5f);
  r.model->setFloat(pc::kPowerOutput, 1e10f);
  EXPECT_NEAR(r.model->outputGain(), std::exp((32.0 - 16.0) / 8.656), 1e-5) << "held at the knob's top";
}

TEST(DuskanParams, GainPots) {
  Rig r;
  r.model->setFloat(pc::kGain1, 10.0f);
  EXPECT_DOUBLE_EQ(r.model->cleanGainFactor(), 1.0);
  r.model->setFloat(pc::kGain1, 0.0f);
  EXPECT_NEAR(r.model->cleanGainFactor(), 0.0225, 1e-12);
  r.model->setBool(pc::kClean, false);
  // Set again because the earlier 0 went to the clean channel's pot; the lead pot bottoms out at
  // 0.09 instead of 0.0225.
  r.model->setFloat(pc::kGain1, 0.0f);
  EXPECT_NEAR(r.model->leadGainFactor(), 0.09, 1e-12);
  r.model->setFloat(pc::kGain1, 10.0f);
  EXPECT_DOUBLE_EQ(r.model->leadGainFactor(), 1.0);
  // Lead volume fully up: almost the whole signal, and the stack sees the network.
  r.model->setFloat(pc::kGain2, 10.0f);
  // The divider's lower leg: 150k in parallel with the whole 1M pot. With the pot fully up the
  // upper leg is taken as 1 ohm, so the factor is 130434.8 / 130435.8 and the tone stack's load is
  // the sum of both legs.
  const double lower = 1.0 / (1.0 / 150000.0 + 1.0 / 1000000.0);
  EXPECT_NEAR(lower, 130434.8, 0.1);
  EXPECT_NEAR(r.model->leadVolumeFactor(), lower / (lower + 1.0), 1e-12);
  EXPECT_NEAR(r.model->leadTonestack().m_loadResistance, lower + 1.0, 1e-6);
  // Halfway with and without the boost's missing shunt.
  r.model->setFloat(pc::kGain2, 5.0f);
  // Knob 5 puts 0.15 of the pot in the lower leg. That leg is 150k parallel to 150k, or 75k,
  // against an upper leg of about 698k, a factor near 0.097. The boost swaps the 150k shunt for
  // 1e8, so the leg rises to almost 150k and the factor to about 0.177.
  const double p2 = 0.15;
  const double upper = 1.0 / (1.0 / (1e6 * (1 - p2)) + 1.0 / 3.9e6);
  const double shunted = 1.0 / (1.0 / 150000.0 + 1.0 / (1e6 * p2));
  EXPECT_NEAR(r.model->leadVolumeFactor(), shunted / (shunted + upper), 1e-9);
  r.model->setBool(pc::kFeature2, true);
  const double open = 1.0 / (1.0 / 1e8 + 1.0 / (1e6 * p2));
  EXPECT_NEAR(r.model->leadVolumeFactor(), open / (open + upper), 1e-9);
}

// The volume-boost voicing follows the switch when the lead channel is selected.
TEST(DuskanParams, VolumeBoostVoicingOnTheLeadChannel) {
  Rig r;
  r.model->prepare();
  r.model->setBool(pc::kFeature2, true);  // clean channel: only stored
  EXPECT_EQ(r.model->voicing(23).frequency, 600.0) << "not designed while the clean channel plays";
  // Selecting the lead channel applies the boost stored earlier: filter 23 goes from 600 to 220.
  // Turning the boost off while the lead channel plays redesigns it at once, to 900.
  r.model->setBool(pc::kClean, false);
  EXPECT_EQ(r.model->voicing(23).frequency, 220.0);
  EXPECT_EQ(r.model->voicing(25).frequency, 2200.0);
  r.model->setBool(pc::kFeature2, false);
  EXPECT_EQ(r.model->voicing(23).frequency, 900.0);
  EXPECT_EQ(r.model->voicing(25).frequency, 250.0);
  EXPECT_EQ(r.model->voicing(24).type, 2);
}

TEST(DuskanParams, ReverbAmount) {
  // Must exist before the prepare, which loads the reverb's impulse from it; without a convolver
  // the cast below yields null.
  qelDuskanDataDir data;
  Rig r;
  r.model->setFloat(pc::kReverbAmount, 30.0f);  // before the first prepare: only stored
  EXPECT_EQ(r.state().reverb.fMix, 3.0f);
  r.model->prepare();
  auto* conv = dynamic_cast<const qelcFFTConvolver<double, 1, 9, 512>*>(r.model->reverb().convolver());
  ASSERT_NE(conv, nullptr);
  r.model->setFloat(pc::kReverbAmount, 50.0f);
  EXPECT_EQ(r.state().reverb.fMix, 5.0f);
  // The wet gains checked here fit 0.09 to the power (1 - amount / 100): 50 gives 0.3, 100 gives 1
  // and 0.2 gives 0.0904. The curve does not reach 0 at the bottom, so silence there comes from
  // disabling the convolver.
  EXPECT_NEAR(conv->wet(), 0.3f, 1e-6);
  EXPECT_TRUE(conv->isEnabled());
  EXPECT_EQ(qelReadFloat(*r.model, pc::kReverbAmount), 50.0f);
  r.model->setFloat(pc::kReverbAmount, 100.0f);
  EXPECT_EQ(conv->wet(), 1.0f);
  EXPECT_LE(std::fabs(conv->dry()), std::ldexp(1.0f, -26)) << "dry 0 (the per-sample path never uses it)";
  // Played, the reverb holds what it heard; at 0.2 it stops and forgets it.
  r.play(qelPluckedStringDI(4096, 44100.0));
  // Sums the magnitudes of channel 0's stored input spectra over every partition, so it is 0 only
  // when no trace of earlier input is left.
  auto heard = [conv] {
    double sum = 0;
    for (int32_t age = 0; age < conv->partitionCount(); ++age)
      for (int32_t i = 0; i < 512; ++i) sum += std::fabs(conv->inputSpectrum(0, age)[i]);
    return sum;
  };
  EXPECT_GT(heard(), 0.0);
  EXPECT_GT(conv->fadeGain(0), 0.0);
  // No block is processed between this call and the checks, so the setter itself must disable the
  // convolver, clear its history and reset the fade.
  r.model->setFloat(pc::kReverbAmount, 0.2f);
  EXPECT_EQ(r.state().reverb.fMix, 0.02f);
  EXPECT_NEAR(conv->wet(), 0.0904f, 1e-4);
  EXPECT_FALSE(conv->isEnabled());
  EXPECT_EQ(heard(), 0.0);
  EXPECT_EQ(conv->fadeGain(0), 0.0);
}
