// The Oberlin amplifier: its new record, its channel selector and knob codes, and the
// factors the controls give.

#include "engine/qelParamCodes.h"
#include "modules/oberlin/amp_brennixOberlin.h"
#include "support/qelModelRig.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;
using Rig = qelModelRig<float, 0, amp_brennixOberlin>;
using RigD = qelModelRig<double, 1, amp_brennixOberlin>;

}  // namespace

TEST(OberlinAmp, NewModuleCarriesTheDefaults) {
  Rig r;
  EXPECT_STREQ(r.model->getTypeName(), "amp_brennixOberlin");
  EXPECT_EQ(r.model->getCategory(), 4);
  EXPECT_EQ(r.model->getChunkSize(), 2696);
  EXPECT_EQ(r.model->getDefaultChannels(), 1);
  EXPECT_EQ(r.model->getDefaultCabinet(), "Brennix Collection/Oberlin 4x12/md441 (a).ewav");
  const qelOberlinParams& s = r.state();
  EXPECT_EQ(s.reservedSwitch, 2006);
  EXPECT_EQ(s.crunchOn, 2006);
  EXPECT_EQ(s.leadOn, 0);
  EXPECT_EQ(s.cleanOn, 0);
  // In the record a switch that is on holds 2006 and one that is off holds 0; the bool codes
  // translate between the two.
  EXPECT_TRUE(qelGetBool(r, pc::kThreeChannelCrunch));
  EXPECT_FALSE(qelGetBool(r, pc::kThreeChannelDrive));
  EXPECT_FALSE(qelGetBool(r, pc::kThreeChannelClean));
  struct Field {
    float value, expected;
  };
  for (const Field& f : {Field{s.cleanGain, 10}, {s.crunchGain, 5}, {s.leadGain, 10}, {s.leadVolume, 7},
                         {s.crunchVolume, 9}, {s.powerAmpDrive, 5}, {s.spareKnob1, 5}, {s.spareKnob2, 5},
                         {s.nfbAmount, 1}, {s.outputLevel, 0}, {s.signalIO.inputLevel, 0.3f},
                         {s.diodeGate.noiseControl, 3}, {s.powerSupply.capacitor, 5},
                         {s.powerSupply.influence, 0.1f}, {s.tonestackLead.fBass, 5.5f},
                         {s.tonestackLead.fMid, 4}, {s.tonestackLead.fTreble, 7}, {s.tonestackClean.fMid, 5}})
    EXPECT_EQ(f.value, f.expected);
  EXPECT_EQ(s.tonestackClean.iType, 22);
  EXPECT_EQ(s.tonestackCrunch.iType, 20);
  EXPECT_EQ(s.tonestackLead.iType, 20);
  EXPECT_EQ(s.transformer.iMatching, 5);
  // The tube records: type, then the values the model writes over the type's own.
  struct Tube {
    // k is the index into s.tubes; the other members are compared exactly with the fields of that
    // record.
    int k, type;
    float supply, rp, rk, rg, coupling;
  };
  // Among the listed fields the two LTP records differ only in rp, 82 against 100, and in
  // coupling, 19.5 against 10.5, so they can't share one set of values.
  for (const Tube& t : {Tube{kTubeV1A, 1, 340, 100, 1.5f, 1, 17}, {kTubeV2A, 1, 340, 100, 1.5f, 500, 78},
                        {kTubeLtpPositive, 1, 380, 82, 1, 27, 19.5f}, {kTubeLtpNegative, 1, 380, 100, 1, 27, 10.5f}}) {
    const qelTubeStageParams& p = s.tubes[t.k];
    EXPECT_EQ(p.iTubeType, t.type) << t.k;
    EXPECT_EQ(p.fSupplyVolt, t.supply) << t.k;
    EXPECT_EQ(p.fRp, t.rp) << t.k;
    EXPECT_EQ(p.fRk, t.rk) << t.k;
    EXPECT_EQ(p.fRg, t.rg) << t.k;
    EXPECT_EQ(p.fCouplingHz, t.coupling) << t.k;
  }
  EXPECT_EQ(s.tubes[kTubeV1A].fTrebleBoost, 1.4f);
  EXPECT_EQ(s.tubes[kTubeLtpPositive].iNoCathodeCap, 2006);
  EXPECT_EQ(s.tubes[kTubeLtpPositive].fAttenuationDb, -6.0f);
  const qelTubeStageParams& out = s.tubes[kTubeOutput];
  EXPECT_EQ(out.iTubeType, 15);
  EXPECT_EQ(out.iCircuit, 2);
  EXPECT_EQ(out.fBiasClass, 0.99f);
  EXPECT_EQ(out.fRp, 1.0f);
  const auto* b = reinterpret_cast<const unsigned char*>(&s);
  // The last 128 bytes of the record must be zero in a new module. ASSERT stops at the first byte
  // that is not, instead of reporting each one.
  for (size_t i = 2568; i < 2696; ++i) ASSERT_EQ(b[i], 0) << i;
}

// A new module has crunch selected: the knob codes act on the crunch fields alone.
TEST(OberlinAmp, KnobCodesActOnTheSelectedChannel) {
  Rig r;
  EXPECT_EQ(r.model->setFloat(pc::kGain1, 7.0f), 1);
  EXPECT_EQ(r.state().crunchGain, 7.0f);
  EXPECT_EQ(r.state().cleanGain, 10.0f);
  EXPECT_EQ(r.state().leadGain, 10.0f);
  EXPECT_EQ(qelGetFloat(r, pc::kGain1), 7.0f);
  // The second gain code is the channel's volume: it reads the crunch volume, whose default is 9.
  EXPECT_EQ(qelGetFloat(r, pc::kGain2), 9.0f);
  struct Knob {
    int32_t code;
    // Bass, mid and treble are consecutive floats at bytes 0, 4 and 8. Each has two codes, a plain
    // one and an amp one, that must reach the same field.
    size_t offset;  // in the crunch tone-stack record
  };
  for (const Knob& k : {Knob{pc::kBass, 0},
                        {pc::kAmpBass, 0},
                        {pc::kMid, 4},
                        {pc::kAmpMid, 4},
                        {pc::kTreble, 8},
                        {pc::kAmpTreble, 8}}) {
    // Adding code % 7 makes the value depend on the code, so a number left in the field by the
    // other code is unlikely to pass for this one.
    ASSERT_EQ(r.model->setFloat(k.code, 2.5f + static_cast<float>(k.code % 7)), 1);
    float stored;
    std::memcpy(&stored, reinterpret_cast<const unsigned char*>(&r.state().tonestackCrunch) + k.offset, 4);
    EXPECT_EQ(stored, 2.5f + static_cast<float>(k.code % 7)) << k.code;
    EXPECT_EQ(qelGetFloat(r, k.code), stored) << k.code;
  }
  EXPECT_EQ(r.state().tonestackLead.fBass, 5.5f);
  EXPECT_EQ(r.state().tonestackClean.fBass, 5.0f);
  // These codes are not answered at all: both calls return 0. That differs from a knob code used
  // while no channel is selected, which is accepted with 1 but stores nothing.
  for (int32_t code : {pc::kPreampGain, pc::kClean, pc::kFeature1, pc::kReverbAmount, pc::kTypeD, pc::kNoiseControl,
                       pc::kAmpPresence, pc::kAmpResonance}) {
    float v = -1;
    EXPECT_EQ(r.model->setFloat(code, 1.0f), 0) << code;
    EXPECT_EQ(r.model->getFloat(code, &v), 0) << code;
  }
}

// Switching the selected channel off leaves none: the knob codes store nothing and read
// back 0; the clean channel has no volume.
TEST(OberlinAmp, WithoutAChannelKnobsStoreNothingAndReadZero) {
  Rig r;
  // A copy by value, taken before the switch, to compare the live record with later.
  const qelOberlinParams before = r.state();
  ASSERT_EQ(r.model->setBool(pc::kThreeChannelCrunch, false), 1);
  for (int32_t code : {pc::kThreeChannelDrive, pc::kThreeChannelCrunch, pc::kThreeChannelClean})
    EXPECT_FALSE(qelGetBool(r, code)) << code;
  EXPECT_FALSE(r.model->channelActive(kAmpCrunch));
  for (int32_t code :
       {pc::kBass, pc::kMid, pc::kTreble, pc::kAmpBass, pc::kAmpMid, pc::kAmpTreble, pc::kGain1, pc::kGain2}) {
    // The return value stays 1 because the code still belongs to the model; a caller can't tell
    // from it that nothing was stored.
    EXPECT_EQ(r.model->setFloat(code, 3.0f), 1) << code;
    EXPECT_EQ(qelGetFloat(r, code), 0.0f) << code;
  }
  // Compares 460 bytes from the clean tone stack onward. The whole record could not be compared,
  // since the crunch switch itself has changed.
  EXPECT_EQ(std::memcmp(&r.state().tonestackClean, &before.tonestackClean, 2084 - 1624), 0);

  ASSERT_EQ(r.model->setBool(pc::kThreeChannelClean, true), 1);
  EXPECT_EQ(r.state().crunchOn, 0);
  EXPECT_EQ(r.state().cleanOn, 2006);
  // With clean selected the volume code is accepted but has no field to go to, so the volumes of
  // the other two channels must stay at their defaults.
  EXPECT_EQ(r.model->setFloat(pc::kGain2, 4.0f), 1);
  EXPECT_EQ(r.state().crunchVolume, 9.0f);
  EXPECT_EQ(r.state().leadVolume, 7.0f);
  EXPECT_EQ(qelGetFloat(r, pc::kGain2), 0.0f);
}

TEST(OberlinAmp, LevelsAndDrive) {
  Rig r;
  struct Case {
    int32_t code;
    float value;
    double expected;
    bool drive;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Levels beyond the knob's -32..32 act as its ends.
  for (const Case& c : {Case{pc::kPowerOutput, 0, 0.0248, false},
                        {pc::kOutputLevel, 32, 1, false},
                        {pc::kPowerOutput, -32, std::exp(-64 / 8.656), false},
                        {pc::kPowerOutput, 40, 1, false},
                        {pc::kOutputLevel, -40, std::exp(-64 / 8.656), false},
                        {pc::kPowerDrive, 10, 1, true},
                        {pc::kPowerDrive, nan, 0.05, true},
                        {pc::kPowerDrive, 0, 0, true}}) {
    ASSERT_EQ(r.model->setFloat(c.code, c.value), 1);
    const double got = c.drive ? r.model->powerDrive() : r.model->outputGain();
    // The tolerance is relative, to suit gains as small as 0.0006; the added 1e-9 leaves some room
    // where the expected value is 0.
    EXPECT_NEAR(got, c.expected, 1e-4 * c.expected + 1e-9) << c.code << " " << c.value;
  }
  // An exception to the knob's ends: -40 acts as -32 and still lets a little through, while
  // -FLT_MAX gives a gain of exactly 0.
  ASSERT_EQ(r.model->setFloat(pc::kPowerOutput, -FLT_MAX), 1);
  EXPECT_EQ(r.model->outputGain(), 0.0f);
  // The last case of the loop left the drive at 0, and the level just set must not have touched
  // it.
  EXPECT_EQ(qelGetFloat(r, pc::kPowerDrive), 0.0f);
  ASSERT_EQ(r.model->setFloat(pc::kPowerDrive, nan), 1);
  // The record keeps the NaN as given; only reading it through the code turns it into 0.5.
  EXPECT_TRUE(std::isnan(r.state().powerAmpDrive));
  EXPECT_EQ(qelGetFloat(r, pc::kPowerDrive), 0.5f);
}

// Gain 10 gives a factor of 1 in every channel; gain 0 gives the square of each pot's base.
TEST(OberlinAmp, GainAndVolumeTapers) {
  RigD r;
  r.model->prepare();
  struct Case {
    int32_t channelCode;
    float knob;
    // A -1 means the value is not checked for that channel: clean has no volume, and its gain is
    // read from the split instead.
    double preGain, volume, cleanSplit;
  };
  // The pot bases are 0.3 for lead, 0.15 for crunch and 0.2 for clean, so knob 0 gives 0.3 * 0.3 =
  // 0.09, then 0.0225 and 0.04.
  for (const Case& c : {Case{pc::kThreeChannelDrive, 10, 1, 1, -1},
                        {pc::kThreeChannelDrive, 0, 0.09, 0.09, -1},
                        {pc::kThreeChannelCrunch, 10, 1, 1, -1},
                        {pc::kThreeChannelCrunch, 0, 0.0225, 0.0225, -1},
                        {pc::kThreeChannelClean, 10, -1, -1, 1},
                        {pc::kThreeChannelClean, 0, -1, -1, 0.04}}) {
    // The channel has to be selected before the knobs are set, because the gain codes write to
    // whichever channel is active. Selecting one switches the previous one off.
    ASSERT_EQ(r.model->setBool(c.channelCode, true), 1);
    ASSERT_EQ(r.model->setFloat(pc::kGain1, c.knob), 1);
    r.model->setFloat(pc::kGain2, c.knob);
    if (c.preGain >= 0) {
      EXPECT_NEAR(r.model->preGain(), c.preGain, 1e-9) << c.channelCode << " " << c.knob;
      EXPECT_NEAR(r.model->volumeGain(), c.volume, 1e-9) << c.channelCode << " " << c.knob;
    }
    if (c.cleanSplit >= 0) {
      EXPECT_NEAR(r.model->cleanGainSplit().blend(), c.cleanSplit, 1e-6) << c.knob;
    }
  }
}

// Lead after crunch redesigns interstage filters 10 to 12 to the lead shapes; the
// crunch values stay stored and come back with crunch.
TEST(OberlinAmp, ChannelVoicingFollowsTheChannel) {
  RigD r;
  r.model->prepare();
  struct Shape {
    int type;
    double frequency;
  };
  // Reads the live filters at each call, so the result is a snapshot that a later channel switch
  // can't alter.
  auto shapes = [&] {
    std::vector<Shape> v;
    for (int k = 10; k <= 12; ++k) v.push_back({r.model->interstage(k).type, r.model->interstage(k).frequency});
    return v;
  };
  const std::vector<Shape> crunch = shapes();
  EXPECT_EQ(crunch[0].type, 5);  // high-pass at 380 Hz
  EXPECT_DOUBLE_EQ(crunch[0].frequency, 380);
  EXPECT_DOUBLE_EQ(crunch[1].frequency, 1000);
  EXPECT_DOUBLE_EQ(crunch[2].frequency, 370);
  // The filter's output gain follows its channel too: exp(-0.75 / 8.656) is about 0.917 for
  // crunch, and the -2.7 of lead gives about 0.732.
  EXPECT_NEAR(r.model->interstage(10).outputGain, std::exp(-0.75 / 8.656), 1e-6);
  // The 3 marks the crunch gain. It must not show while lead is selected, and must be back once
  // crunch is selected again.
  ASSERT_EQ(r.model->setFloat(pc::kGain1, 3.0f), 1);
  ASSERT_EQ(r.model->setBool(pc::kThreeChannelDrive, true), 1);
  EXPECT_EQ(r.state().crunchOn, 0);
  const std::vector<Shape> lead = shapes();
  // Filter 10 changes its type as well as its frequency, from 5 at 380 Hz to 2 at 500 Hz, so a
  // redesign that only moved the frequency would fail here.
  EXPECT_EQ(lead[0].type, 2);
  EXPECT_DOUBLE_EQ(lead[0].frequency, 500);
  EXPECT_DOUBLE_EQ(lead[1].frequency, 150);
  EXPECT_EQ(lead[2].type, 5);
  EXPECT_DOUBLE_EQ(lead[2].frequency, 25);
  EXPECT_NEAR(r.model->interstage(10).outputGain, std::exp(-2.7 / 8.656), 1e-6);
  EXPECT_NEAR(r.model->preGain(), 1.0, 1e-12);  // the lead gain, 10
  EXPECT_EQ(qelGetFloat(r, pc::kGain1), 10.0f);
  ASSERT_EQ(r.model->setBool(pc::kThreeChannelCrunch, true), 1);
  EXPECT_EQ(qelGetFloat(r, pc::kGain1), 3.0f);
  // Returning to crunch must redesign the filters again, not just restore the knob values.
  EXPECT_DOUBLE_EQ(r.model->interstage(10).frequency, 380);
}
