// The Kesh line (amplifier and preamp): the new record, the codes and the factors and
// designs the controls give.

#include "engine/qelParamCodes.h"
#include "modules/kesh/amp_brennixKesh.h"
#include "modules/kesh/pre_brennixKesh.h"
#include "support/qelModelRig.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;
using Amp = qelModelRig<float, 0, qelKeshAmplifier>;
using AmpD = qelModelRig<double, 1, qelKeshAmplifier>;
using Pre = qelModelRig<float, 0, pre_brennixKesh>;

// Holds the checks both models must pass; the category, type name, cabinet and output bias differ
// between them and stay in the calling tests. The knob codes answer for the channel that is on, so
// the gain and tone values read here are those of the drive channel, the default one.
template <typename R>
void expectDefaultsReadBack(R& r) {
  EXPECT_EQ(r.model->getChunkSize(), 2720);
  EXPECT_EQ(r.model->getDefaultChannels(), 1);
  EXPECT_TRUE(qelGetBool(r, pc::kThreeChannelDrive));
  EXPECT_FALSE(qelGetBool(r, pc::kThreeChannelCrunch));
  EXPECT_FALSE(qelGetBool(r, pc::kThreeChannelClean));
  EXPECT_TRUE(qelGetBool(r, pc::kKeshFat));
  struct Code {
    int32_t code;
    float value;
  };
  for (const Code& c : {Code{pc::kGain1, 5},
                        {pc::kGain2, 5},
                        {pc::kBass, 10},
                        {pc::kMid, 6},
                        {pc::kTreble, 10},
                        {pc::kAmpBass, 10},
                        {pc::kNoiseControl, 3},
                        {pc::kPowerDrive, 10},
                        {pc::kOutputLevel, 0},
                        {pc::kPowerOutput, 0},
                        {pc::kAmpPresence, 5},
                        {pc::kAmpResonance, 10}})
    EXPECT_EQ(qelGetFloat(r, c.code), c.value) << c.code;
  // A code this line does not take answers 0 from the getters and from setFloat. That is distinct
  // from a code it takes but cannot use at the moment, which still returns 1, as with the volume
  // knob on the clean channel.
  for (int32_t code : {pc::kPreampGain, pc::kClean, pc::kFeature1, pc::kReverbAmount}) {
    float v = -1;
    bool b = false;
    EXPECT_EQ(r.model->getFloat(code, &v), 0) << code;
    EXPECT_EQ(r.model->getBool(code, &b), 0) << code;
    EXPECT_EQ(r.model->setFloat(code, 1.0f), 0) << code;
  }
  const qelKeshParams& s = r.state();
  EXPECT_EQ(s.reservedSwitch, 2006);
  EXPECT_EQ(s.harmonicConverger.lowpassHz, 6500.0f);
  EXPECT_EQ(s.harmonicConverger.q, 0.7f);
  EXPECT_EQ(s.harmonicConverger.levelDb, -5.0f);
  EXPECT_EQ(s.harmonicConverger.drive, 1.0f);
  EXPECT_EQ(s.transformer.iMatching, -1);
  EXPECT_EQ(s.transformer.fMatching, 0.5f);
  EXPECT_EQ(s.signalIO.inputLevel, 0.2f);
  EXPECT_EQ(s.powerSupply.capacitor, 5.0f);
  EXPECT_EQ(s.tonestackUltra.iType, 15);
  EXPECT_EQ(s.tonestackCrunch.iType, 16);
  EXPECT_EQ(s.tonestackClean.iType, 17);
  EXPECT_EQ(s.tonestackClean.fMid, 7.0f);
  EXPECT_EQ(s.tubes[kTubeV2B].fAttenuationDb, -4.0f);
  EXPECT_EQ(s.tubes[kTubeLtpPositive].fClipSoftness, 1.0f);
  EXPECT_EQ(s.tubes[kTubeLtpNegative].fAttenuationDb, -12.0f);
  EXPECT_EQ(s.tubes[kTubeOutput].fRp, 4.0f);
  EXPECT_EQ(s.tubes[kTubeOutput].iCircuit, 2);
  const auto* b = reinterpret_cast<const unsigned char*>(&s);
  // The last 128 bytes of the record (2720 - 2592) must stay zero in a new block. The assertion
  // ends the helper at the first byte that is not, so one fault does not print 128 failures.
  for (size_t i = 2592; i < 2720; ++i) ASSERT_EQ(b[i], 0) << i;
}

}  // namespace

TEST(KeshLine, AmpDefaults) {
  Amp r;
  EXPECT_STREQ(r.model->getTypeName(), "amp_brennixKesh");
  EXPECT_EQ(r.model->getCategory(), 4);
  EXPECT_EQ(r.model->getDefaultCabinet(), "Brennix Collection/Kesh 4x12/bo bm3 (b).ewav");
  expectDefaultsReadBack(r);
  EXPECT_EQ(r.state().tubes[kTubeOutput].fBiasClass, 0.99f);
}

TEST(KeshLine, PreDefaults) {
  Pre r;
  EXPECT_STREQ(r.model->getTypeName(), "pre_brennixKesh");
  EXPECT_EQ(r.model->getCategory(), 0);
  EXPECT_EQ(r.model->getDefaultCabinet(), "");
  expectDefaultsReadBack(r);
  EXPECT_EQ(r.state().tubes[kTubeOutput].fBiasClass, 0.25f);
}

// The two models' new blocks differ in the output stage's bias class alone.
TEST(KeshLine, AmpAndPreBlocksDifferOnlyInTheOutputBias) {
  // The records are compared as raw bytes rather than field by field, so a field added later is
  // covered without touching this test, and so is any padding between fields.
  Amp a;
  Pre p;
  const auto* x = reinterpret_cast<const unsigned char*>(&a.state());
  const auto* y = reinterpret_cast<const unsigned char*>(&p.state());
  // The byte position of the output stage's bias: the start of the tube array, plus the whole
  // stages before it, plus the field's place inside one stage.
  const size_t bias = offsetof(qelKeshParams, tubes) + kTubeOutput * sizeof(qelTubeStageParams) +
                      offsetof(qelTubeStageParams, fBiasClass);
  for (size_t i = 0; i < sizeof(qelKeshParams); ++i) {
    if (i < bias || i >= bias + 4) {
      ASSERT_EQ(x[i], y[i]) << i;
    }
  }
  // The loop skipped these four bytes, so the difference has to be shown separately; without this
  // the test would also pass on two identical records.
  EXPECT_NE(std::memcmp(x + bias, y + bias, 4), 0);
}

// Clean has no volume and no fat switch; with no channel the knob codes store nothing
// and read back 0.
TEST(KeshLine, ChannelSelectorAndKnobCodes) {
  Amp r;
  ASSERT_EQ(r.model->setBool(pc::kThreeChannelClean, true), 1);
  EXPECT_TRUE(qelGetBool(r, pc::kThreeChannelClean));
  EXPECT_FALSE(qelGetBool(r, pc::kThreeChannelDrive));
  // The setter returns 1 although nothing is stored: the code is known, but the clean channel has
  // no volume for it. Both drive channels must keep their 5.
  EXPECT_EQ(r.model->setFloat(pc::kGain2, 7.0f), 1);
  EXPECT_EQ(r.state().crunchVolume, 5.0f);
  EXPECT_EQ(r.state().ultraVolume, 5.0f);
  EXPECT_EQ(qelGetFloat(r, pc::kGain2), 0.0f);
  // Clears the crunch word by hand so that the two fat words differ, ultra 2006 and crunch 0. The
  // false read below can then only come from the crunch word, and the unchanged 0 shows that the
  // setter did not write it.
  r.state().crunchFat = 0;
  EXPECT_EQ(r.model->setBool(pc::kKeshFat, true), 1);
  EXPECT_EQ(r.state().ultraFat, 2006);
  EXPECT_EQ(r.state().crunchFat, 0);
  EXPECT_FALSE(qelGetBool(r, pc::kKeshFat));  // the crunch word
  EXPECT_EQ(r.model->setFloat(pc::kGain1, 4.0f), 1);
  EXPECT_EQ(r.state().cleanGain, 4.0f);
  EXPECT_EQ(r.state().crunchGain, 5.0f);

  // Switching off a channel that is not the active one still clears the whole selector: clean was
  // on, and afterwards none of the three codes reads true.
  ASSERT_EQ(r.model->setBool(pc::kThreeChannelDrive, false), 1);
  for (int32_t code : {pc::kThreeChannelDrive, pc::kThreeChannelCrunch, pc::kThreeChannelClean})
    EXPECT_FALSE(qelGetBool(r, code)) << code;
  // A copy of the record taken with no channel on. The knob and fat setters below return 1, and
  // the byte comparison at the end proves that none of them changed anything.
  const qelKeshParams before = r.state();
  for (int32_t code :
       {pc::kBass, pc::kMid, pc::kTreble, pc::kAmpBass, pc::kAmpMid, pc::kAmpTreble, pc::kGain1, pc::kGain2}) {
    EXPECT_EQ(r.model->setFloat(code, 1.5f), 1) << code;
    EXPECT_EQ(qelGetFloat(r, code), 0.0f) << code;
  }
  EXPECT_EQ(r.model->setBool(pc::kKeshFat, false), 1);
  EXPECT_EQ(std::memcmp(&before, &r.state(), sizeof before), 0);

  // Stored words for two channels: both gains written, the later one read.
  r.state().crunchOn = 2006;
  // Writing the words directly gets round the selector, which leaves one channel on at a time, and
  // so reaches a state that setBool does not produce here.
  r.state().ultraOn = 2006;
  r.model->setFloat(pc::kGain1, 8.0f);
  EXPECT_EQ(r.state().crunchGain, 8.0f);
  EXPECT_EQ(r.state().ultraGain, 8.0f);
  // Makes the two gains differ, 3 for crunch and 8 for ultra, so the value read back tells which
  // channel wins.
  r.state().crunchGain = 3.0f;
  EXPECT_EQ(qelGetFloat(r, pc::kGain1), 8.0f);
}

TEST(KeshLine, LevelsDrivePresence) {
  Amp r;
  struct Case {
    int32_t code;
    float value;
    double expected;
  };
  // Maps a code to the factor the model derives from it, not to the stored knob value. The two
  // output codes share the last return because both act on the same output gain.
  auto read = [&](int32_t code) -> double {
    if (code == pc::kPowerDrive) return r.model->powerDrive();
    if (code == pc::kAmpPresence) return r.model->presenceSplit().directShare();
    return r.model->outputGain();
  };
  r.model->prepare();
  const double divider = 39000.0 / (39000.0 + 4700.0);  // the direct share per unit of position
  // The output level's unity is 55 dB, above the knob's top: a level beyond the knob acts as
  // its end, so the top is the loudest.
  for (const Case& c : {Case{pc::kPowerOutput, 0, 0.00174},
                        {pc::kOutputLevel, 32, 0.0702},
                        {pc::kPowerOutput, 55, 0.0702},
                        {pc::kOutputLevel, -40, std::exp(-87 / 8.656)},
                        {pc::kPowerDrive, 0, 0.09},
                        {pc::kPowerDrive, 5, 0.3},
                        {pc::kPowerDrive, 10, 1},
                        {pc::kAmpPresence, 0, 0},
                        {pc::kAmpPresence, 5, 0.9 * divider},
                        {pc::kAmpPresence, 10, 0.99 * divider}}) {
    ASSERT_EQ(r.model->setFloat(c.code, c.value), 1);
    // The tolerance is 0.2 % of the expected value plus a small fixed part, which the zero
    // presence case needs because its relative share is 0.
    EXPECT_NEAR(read(c.code), c.expected, 2e-3 * c.expected + 1e-6) << c.code << " " << c.value;
  }
  // The lowest float is not held to -32 like other low levels: it mutes, and the gain must be
  // exactly 0 rather than about 4e-5.
  ASSERT_EQ(r.model->setFloat(pc::kPowerOutput, -FLT_MAX), 1);
  EXPECT_EQ(r.model->outputGain(), 0.0f);
  // A NaN is stored in the record as it came, but the model works with 0.5 in its place and reads
  // that back. On the drive curve 0.5 gives 0.3^(9.5 / 5) = 0.3^1.9, about 0.10.
  ASSERT_EQ(r.model->setFloat(pc::kPowerDrive, std::numeric_limits<float>::quiet_NaN()), 1);
  EXPECT_TRUE(std::isnan(r.state().powerAmpDrive));
  EXPECT_NEAR(r.model->powerDrive(), std::pow(0.3, 1.9), 1e-6);
  EXPECT_EQ(qelGetFloat(r, pc::kPowerDrive), 0.5f);
}

// The gain pot's network in interstage filter 9: its level ratio and corner.
TEST(KeshLine, GainNetwork) {
  AmpD r;
  r.model->prepare();
  struct Case {
    int32_t channelCode;
    float gain;
    double ratio, corner;
  };
  // The numbers fit a resistance R against 220000 with ratio R / (R + 220000). On the drive
  // channel R is 2500, 50000 and 1000000 at gain 0, 5 and 10, so gain 5 gives 50000 / 270000 =
  // 0.1852. Crunch at 10 lands on the same point. The corner rises as R falls and is capped at
  // 0.49 of the sample rate, 21609 Hz.
  for (const Case& c : {Case{pc::kThreeChannelDrive, 10, 0.8197, 3269},
                        {pc::kThreeChannelDrive, 5, 0.1852, 14469},
                        {pc::kThreeChannelCrunch, 10, 0.1852, 14469},
                        {pc::kThreeChannelCrunch, 0, 0.0090, 0.49 * 44100},
                        {pc::kThreeChannelDrive, 0, 2500.0 / 222500.0, 0.49 * 44100}}) {
    // The channel must be chosen before the gain, because the gain code writes to the channel that
    // is on. The filter follows at once, with no second prepare.
    ASSERT_EQ(r.model->setBool(c.channelCode, true), 1);
    ASSERT_EQ(r.model->setFloat(pc::kGain1, c.gain), 1);
    EXPECT_NEAR(r.model->interstage(9).outputGain, c.ratio, 1e-4) << c.channelCode << " " << c.gain;
    EXPECT_NEAR(r.model->interstage(9).frequency, c.corner, 1.0) << c.channelCode << " " << c.gain;
    EXPECT_EQ(r.model->interstage(9).type, 4);
  }
}

TEST(KeshLine, ResonanceShelf) {
  AmpD r;
  r.model->prepare();
  struct Case {
    float knob;
    double corner, gainDb;
  };
  // Turning the knob up lowers the corner and deepens the cut; at 0 the filter is nearly flat. It
  // sits in the feedback path, so the cut reduces what is fed back.
  for (const Case& c : {Case{10, 43.6, -17}, {5, 74.8, -1.3}, {0, 697, -0.065}}) {
    ASSERT_EQ(r.model->setFloat(pc::kAmpResonance, c.knob), 1);
    EXPECT_NEAR(r.model->resonanceFilter().frequency, c.corner, 0.5) << c.knob;
    EXPECT_NEAR(r.model->resonanceFilter().gainDb, c.gainDb, 0.01) << c.knob;
    EXPECT_EQ(r.model->resonanceFilter().type, 2);
  }
}

// The fat switch moves interstage filter 8 between 714 and 1480 Hz; each drive channel
// keeps its own word.
TEST(KeshLine, FatSwitch) {
  AmpD r;
  r.model->prepare();
  EXPECT_DOUBLE_EQ(r.model->interstage(8).frequency, 714);
  EXPECT_EQ(r.model->interstage(8).type, 5);
  ASSERT_EQ(r.model->setBool(pc::kKeshFat, false), 1);
  EXPECT_EQ(r.state().ultraFat, 0);
  EXPECT_DOUBLE_EQ(r.model->interstage(8).frequency, 1480);
  // Crunch still has its default fat word, so the code reads true again and selecting the channel
  // alone must redesign the filter back to 714 Hz.
  ASSERT_EQ(r.model->setBool(pc::kThreeChannelCrunch, true), 1);
  EXPECT_TRUE(qelGetBool(r, pc::kKeshFat));
  EXPECT_DOUBLE_EQ(r.model->interstage(8).frequency, 714);
}
