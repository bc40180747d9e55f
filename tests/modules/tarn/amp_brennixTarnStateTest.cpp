// The Tarn amplifier's record and parameter codes: defaults, preset sizes, reset, the
// code table, the knob laws and the channel voicing.

#include "qelTarnTestKit.h"

#include "dsp/tube/qelcTube3.h"
#include "engine/qelParamCodes.h"
#include "support/qelBlockFields.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

using Rig = qelTarnRig<float, 0>;
using RigD = qelTarnRig<double, 1>;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Copies the bytes out instead of casting the pointer, since a byte offset in the vector need not
// be aligned for V. The offset is not checked: offset + sizeof(V) must stay within b.
template <typename V>
V at(const std::vector<uint8_t>& b, size_t offset) {
  V v;
  std::memcpy(&v, &b[offset], sizeof v);
  return v;
}

}  // namespace

// The default record as stored: every field the defaults write, at its byte offset, and
// the bytes they leave alone, zero in a new module.
TEST(TarnState, DefaultBlock) {
  Rig r;
  EXPECT_EQ(r.model->getChunkSize(), 2704);
  EXPECT_EQ(r.model->getCategory(), 4);
  EXPECT_EQ(r.model->getDefaultCabinet(), "Brennix Collection/Tarn 4x12/md441 (a).ewav");
  const std::vector<uint8_t> b = r.model->OnGetPreset();
  // Stops the test on a wrong size, because the checks after it read at fixed offsets up to byte
  // 2703.
  ASSERT_EQ(b.size(), 2704u);
  // The offsets are literals, not offsetof, so a field that moves in the record fails here even
  // though the code still compiles.
  constexpr size_t tone = 1992, supply = 2156, transformer = 2244, signalIO = 2332;
  std::vector<qelBlockField> fields = {
      {"low input switch", 0, 2006},
      {"lead gain", 544, 5.0f},
      {"rhythm gain", 548, 5.0f},
      {"tone stack bass", tone, 5.0f},
      {"tone stack mid", tone + 4, 5.0f},
      {"tone stack treble", tone + 8, 5.0f},
      {"tone stack type", tone + 16, 11},
      {"tone stack switch word", tone + 20, 2006},
      {"tone stack fourth control", tone + 24, 5.0f},
      {"lead post", 2140, 7.0f},
      {"rhythm post", 2144, 10.0f},
      {"presence", 2148, 5.0f},
      {"resonance", 2152, 10.0f},
      {"feedback coefficient", 2236, 1.0f},
      {"output adjust", 2240, 0.0f},
      {"transformer matching integer", transformer, 5},
      {"transformer primary high-pass", transformer + 4, 10.0f},
      {"transformer upper corner", transformer + 8, 14000.0f},
      {"transformer direct gain", transformer + 12, 0.05f},
      {"transformer matching coefficient", transformer + 16, 0.5f},
      {"transformer leak", transformer + 20, 0.0003f},
      {"rhythm channel switch", 2320, 0},
      {"bright switch", 2324, 0},
      {"crunch switch", 2328, 0},
  };
  // The model differs from the shared signal slot defaults only in its fourth slot, index 3.
  std::array<qelSignalIOSlot, 6> slots = kDefaultSignalIOSlots;
  slots[3] = {200.0f, 4.0f, 0.5f, 0.0f, 2};
  const std::vector<qelBlockField> supplyFields = qelPowerSupplyDefaultFields(supply);
  fields.insert(fields.end(), supplyFields.begin(), supplyFields.end());
  const std::vector<qelBlockField> io = qelSignalIOFields(signalIO, 1.0f, slots);
  fields.insert(fields.end(), io.begin(), io.end());
  qelExpectBlockFields(b, fields);
  // These ranges fill the gaps between the listed fields, each ending where the next field starts:
  // 2184 + 52 = 2236 is the feedback coefficient, 2268 + 52 = 2320 the rhythm switch, and 2576 +
  // 128 = 2704 the end of the block.
  const qelBlockZeros zeros[] = {{"tone stack bytes 12 to 15", tone + 12, 4},
                                 {"tone stack bytes 28 to 147", tone + 28, 120},
                                 {"reserved after the supply", 2184, 52},
                                 {"reserved after the transformer", 2268, 52},
                                 {"reserved tail", 2576, 128}};
  qelExpectBlockZeros(b, zeros);
}

// The tube records: the type's defaults with the model's fields over them.
TEST(TarnState, TubeRecords) {
  RigD r;
  const amp_brennixTarnState& s = r.state();
  struct Row {
    const qelTubeStageParams* record;
    int type;
    float coupling, supply, rk, rp, rg, att;
    int32_t noCap;
  };
  // Fields the model leaves alone are expected at the value the tube type itself reports, so a
  // change to the type's defaults moves both sides of the comparison.
  qelTubeStageParams triode;
  qelcTube3<float, 0>::getDefaultParams(1, triode);
  const Row rows[] = {
      {&s.tubeV1A, 1, 13, 340, 1.82f, 220, 68, triode.fAttenuationDb, triode.iNoCathodeCap},
      {&s.tubeV1BSmall, 1, 7, 340, 1.82f, 100, 470, triode.fAttenuationDb, triode.iNoCathodeCap},
      {&s.tubeV2A, 1, 10, 340, 39, 100, 3, triode.fAttenuationDb, 2006},
      {&s.tubeV2B, 1, 6, 380, 1.82f, 220, 220, -21, triode.iNoCathodeCap},
      {&s.tubeV5B, 1, 3, 380, 2.2f, 220, 80, -6, 2006},
      {&s.tubeV5A, 1, 20, 380, 2.2f, 100, 300, 0, 2006},
      {&s.tubeV3A, 1, 4, 380, 3.3f, 68, 80, -4.7f, triode.iNoCathodeCap},
      {&s.tubeLtpPositive, 1, 19.5f, 480, 1.0f, 82, 27, -12, 2006},
      {&s.tubeLtpNegative, 1, 10.5f, 480, 1.0f, 100, 27, -12, 2006},
  };
  for (const Row& row : rows) {
    // The coupling value names the failing row. That works because no two rows share one, so a new
    // row needs a value of its own or another label.
    SCOPED_TRACE(row.coupling);
    EXPECT_EQ(row.record->iTubeType, row.type);
    EXPECT_EQ(row.record->fCouplingHz, row.coupling);
    EXPECT_EQ(row.record->fSupplyVolt, row.supply);
    EXPECT_EQ(row.record->fRk, row.rk);
    EXPECT_EQ(row.record->fRp, row.rp);
    EXPECT_EQ(row.record->fRg, row.rg);
    EXPECT_EQ(row.record->fAttenuationDb, row.att);
    EXPECT_EQ(row.record->iNoCathodeCap, row.noCap);
    // Holds only while the rig is unprepared, as a prepare writes 0.95 over this field. The f
    // suffix matters: the double 0.85 equals no float.
    EXPECT_EQ(row.record->fSupplyScale, 0.85f) << "the type's dry factor until the first prepare";
  }
  EXPECT_EQ(s.tubeV2A.fDynBiasAmount, 3.0f);
  EXPECT_EQ(s.tubeLtpPositive.fClipSoftness, 1.0f);
  EXPECT_EQ(s.tubeOutput.iTubeType, 10);
  EXPECT_EQ(s.tubeOutput.iCircuit, 2);
  EXPECT_EQ(s.tubeOutput.fBiasClass, 0.99f);
  EXPECT_EQ(s.tubeOutput.fRp, 4.0f);
  EXPECT_EQ(s.tubeOutput.fCk, 0.01f);
  // The rhythm channel's triode is the lead one's but for the cathode capacitor.
  EXPECT_EQ(s.tubeV1BSmall.fCk, 1.5f);
  EXPECT_EQ(s.tubeV1BLarge.fCk, 23.0f);
  // The copy takes the small stage's capacitor, 23 becoming 1.5, and must then match byte for
  // byte. Comparing the whole record also covers fields that have no check of their own here.
  qelTubeStageParams large = s.tubeV1BLarge;
  large.fCk = 1.5f;
  EXPECT_EQ(std::memcmp(&large, &s.tubeV1BSmall, sizeof large), 0);
}

// Longer blocks load their first 2704 bytes; a reset writes the named fields only.
TEST(TarnState, PresetSizesAndReset) {
  Rig r;
  std::vector<uint8_t> b = r.model->OnGetPreset();
  ASSERT_EQ(b.size(), 2704u);
  const size_t tone = offsetof(amp_brennixTarnState, tonestack);
  // Edge bytes of the ranges the defaults never write. The range after the supply is sampled only
  // at its first byte, 2156 + 28 = 2184.
  const size_t kept[] = {tone + 12, tone + 15, tone + 28, tone + 147, 2268, 2319, 2576, 2703, 2156 + 28};
  // The marker must not be zero, or a reset that cleared these bytes would go unnoticed.
  for (size_t i : kept) b[i] = 0x5c;
  // A named field is changed as well, so the test can tell a reset that writes its fields from one
  // that does nothing.
  const float loud = 9.0f;
  std::memcpy(&b[2240], &loud, 4);
  // Adds 296 bytes beyond the record with a different filler. The load must accept the longer
  // block, and the preset read back later must still be 2704 bytes.
  b.resize(3000, 0xee);
  ASSERT_EQ(r.model->OnSetPreset(b.data(), 3000), 1);
  EXPECT_EQ(r.state().fOutputAdjust, 9.0f);
  r.model->resetPreset();
  const std::vector<uint8_t> after = r.model->OnGetPreset();
  ASSERT_EQ(after.size(), 2704u);
  for (size_t i : kept) EXPECT_EQ(after[i], 0x5c) << i;
  EXPECT_EQ(at<float>(after, 2240), 0.0f);
}

// Every code stores the raw value and reads back its safe form; others are refused.
TEST(TarnParams, CodeTable) {
  Rig r;
  struct Row {
    int32_t code;
    size_t offset;
  };
  const size_t tone = offsetof(amp_brennixTarnState, tonestack);
  // Bass, mid, treble and the output level are each reached by two codes with the same offset. The
  // second code of a pair finds the NaN left by the first and has to replace it.
  const Row floats[] = {{pc::kBass, tone},        {pc::kAmpBass, tone},     {pc::kMid, tone + 4},
                        {pc::kAmpMid, tone + 4},  {pc::kTreble, tone + 8},  {pc::kAmpTreble, tone + 8},
                        {pc::kPowerDrive, 2140},  {pc::kPowerDrive2, 2144}, {pc::kOutputLevel, 2240},
                        {pc::kPowerOutput, 2240}, {pc::kGain1, 544},        {pc::kGain2, 548},
                        {pc::kAmpPresence, 2148}, {pc::kAmpResonance, 2152}};
  for (const Row& row : floats) {
    EXPECT_EQ(r.model->setFloat(row.code, 3.25f), 1) << row.code;
    float stored;
    std::memcpy(&stored, reinterpret_cast<const uint8_t*>(&r.state()) + row.offset, 4);
    EXPECT_EQ(stored, 3.25f) << row.code;
    EXPECT_EQ(qelReadFloat(*r.model, row.code), 3.25f) << row.code;
    EXPECT_EQ(r.model->setFloat(row.code, kNaN), 1);
    std::memcpy(&stored, reinterpret_cast<const uint8_t*>(&r.state()) + row.offset, 4);
    // NaN compares unequal even to itself, so this check needs isnan where the others use
    // equality.
    EXPECT_TRUE(std::isnan(stored)) << "stored as it came: " << row.code;
    // The stored NaN stays in the record and only the reading is replaced, by 0.5 for every code
    // in the table.
    EXPECT_EQ(qelReadFloat(*r.model, row.code), 0.5f) << row.code;
  }
  const Row switches[] = {{pc::kClean, 0}, {pc::kTypeA, 2320}, {pc::kTypeB, 2324}, {pc::kTypeC, 2328}};
  for (const Row& row : switches) {
    for (bool on : {true, false}) {
      EXPECT_EQ(r.model->setBool(row.code, on), 1);
      int32_t word;
      std::memcpy(&word, reinterpret_cast<const uint8_t*>(&r.state()) + row.offset, 4);
      EXPECT_EQ(word, on ? 2006 : 0) << row.code;
      // Starts at the opposite value, so a getter that reports success without writing fails the
      // check.
      bool back = !on;
      EXPECT_EQ(r.model->getBool(row.code, &back), 1);
      EXPECT_EQ(back, on);
    }
  }
  r.model->setFloat(pc::kAmpBass, 7.0f);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kBass), 7.0f) << "one field for both codes";
  const amp_brennixTarnState before = r.state();
  for (int32_t code : {pc::kPreampGain, pc::kReverbAmount, pc::kTypeD, 5, pc::kPreampOutput}) {  // 5, no row's: as a number
    EXPECT_EQ(r.model->setFloat(code, 3.0f), 0) << code;
    // A value outside the ones written here, which shows that a refused read leaves the caller's
    // variable untouched.
    float v = -1.0f;
    EXPECT_EQ(r.model->getFloat(code, &v), 0) << code;
    EXPECT_EQ(v, -1.0f);
  }
  // Compares bytes because most float fields still hold the NaN from the first loop, and a field
  // by field equality would fail on them.
  EXPECT_EQ(std::memcmp(&before, &r.state(), sizeof before), 0);
}

TEST(TarnParams, KnobLaws) {
  RigD r;
  r.model->prepare();
  struct Post {
    float knob;
    double factor, tolerance;
  };
  // A tolerance of 0.0 demands exactly 1.0, so 12 has to be limited to 10 and not merely come
  // close. At 0 the factor is still 0.0223, so the knob turned down does not mute the channel.
  const Post posts[] = {{10.0f, 1.0, 0.0}, {12.0f, 1.0, 0.0}, {7.0f, 0.29, 0.01}, {0.0f, 0.0223, 0.001}};
  for (const Post& p : posts) {
    r.model->setFloat(pc::kPowerDrive, p.knob);
    r.model->setFloat(pc::kPowerDrive2, p.knob);
    EXPECT_NEAR(r.model->leadPostFactor(), p.factor, p.tolerance) << p.knob;
    EXPECT_NEAR(r.model->rhythmPostFactor(), p.factor, p.tolerance) << p.knob;
  }
  EXPECT_EQ(qelReadFloat(*r.model, pc::kPowerDrive), 0.0f);
  r.model->setFloat(pc::kPowerDrive, 12.0f);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kPowerDrive), 12.0f) << "acts as 10, reads 12";

  struct Lead {
    float knob;
    double gainDb, output;
  };
  // The two lower rows fit a gain of -24 + 2 x output: 0.5 gives -23 and 0.025 gives -23.95. The
  // top row does not, since the same sum would give -22 where -6 is expected.
  const Lead leads[] = {{10.0f, -6.0, 1.0}, {5.0f, -23.0, 0.5}, {0.0f, -24.0 + 2.0 * 0.025, 0.025}};
  for (const Lead& l : leads) {
    r.model->setFloat(pc::kGain1, l.knob);
    const qelcGenfilter<double, 1>& f = r.model->leadShape();
    // Type and frequency are the same at each knob position; only the gain and the output factor
    // follow the knob.
    EXPECT_EQ(f.type, 2) << l.knob;
    EXPECT_NEAR(f.frequency, 200.0, 1e-9);
    EXPECT_NEAR(f.gainDb, l.gainDb, 1e-5) << l.knob;
    EXPECT_NEAR(f.outputGain, l.output, 1e-6) << l.knob;
  }
  // The travel is geometric at these points: 0.0025 x 20 = 0.05 and 0.05 x 20 = 1, so the middle
  // of the knob is a twentieth of the range, not half.
  for (auto [knob, position] : {std::pair{0.0f, 0.0025}, {10.0f, 1.0}, {5.0f, 0.05}}) {
    r.model->setFloat(pc::kGain2, knob);
    EXPECT_NEAR(r.model->gainPot().blend(), position, 1e-6) << knob;
  }
  // The level acts as decibels shifted down by 38: 32 gives -6 and a gain of about 0.5, while 0
  // gives -38 and about 0.012.
  for (auto [level, gain] : {std::pair{0.0f, std::exp(-38 / 8.656)}, {32.0f, std::exp(-6 / 8.656)}}) {
    r.model->setFloat(pc::kPowerOutput, level);
    EXPECT_NEAR(r.model->outputGain(), gain, 1e-7) << level;
  }
  r.model->setBool(pc::kClean, false);
  EXPECT_EQ(r.model->inputFactor(), 1.0);
  r.model->setBool(pc::kClean, true);
  EXPECT_EQ(r.model->inputFactor(), 0.5);
}

// The channel switch: levels, the post value into the tone-stack record, and the
// voicing filters each channel designs.
TEST(TarnParams, ChannelVoicing) {
  RigD r;
  // The default record already selects the lead channel, but the flag is derived from it in the
  // prepare, so these two checks must come before that call.
  EXPECT_FALSE(r.model->leadSelected()) << "unset until the prepare, like the other flags";
  EXPECT_FALSE(r.model->rhythmSelected());
  r.model->prepare();
  EXPECT_TRUE(r.model->leadSelected());
  // An exact comparison, which relies on the double precision rig and on every digit of the
  // exponent; the level is about 0.707.
  EXPECT_EQ(r.model->channelLevel(), std::exp(-0.3465804159641266));
  // The raw knob value is passed on here, not the factor of about 0.29 that a post setting of 7
  // gives.
  EXPECT_EQ(r.state().tonestack.fReserved2, 7.0f) << "the lead post after prepare";
  // From here on the model is not prepared again, so each switch has to redesign the filters by
  // itself.
  r.model->setBool(pc::kTypeA, true);
  EXPECT_TRUE(r.model->rhythmSelected());
  EXPECT_FALSE(r.model->leadSelected());
  EXPECT_EQ(r.model->channelLevel(), std::exp(-1.2939001321792603));
  EXPECT_EQ(r.state().tonestack.fReserved2, 10.0f);
  EXPECT_NEAR(r.model->shape(1).frequency, 8200.0, 1e-9);
  EXPECT_NEAR(r.model->shape(13).frequency, 1700.0, 1e-9) << "crunch off";

  // Bright on, then off: the three bright filters are neutral with unity output.
  r.model->setBool(pc::kTypeB, true);
  // Bright is seen to act first, so the neutral values checked next come from switching it off and
  // not from filters that were never designed.
  EXPECT_NEAR(r.model->shape(15).gainDb, 19.5, 1e-9);
  r.model->setBool(pc::kTypeB, false);
  for (int k : {14, 15, 16}) {
    EXPECT_EQ(r.model->shape(k).gainDb, 0.0) << k;
    EXPECT_EQ(r.model->shape(k).outputGain, 1.0) << k;
  }
  r.model->setBool(pc::kTypeC, true);
  EXPECT_NEAR(r.model->shape(13).frequency, 210.0, 1e-9) << "crunch on";

  // Switches turned in the lead channel only change the stored words.
  r.model->setBool(pc::kTypeA, false);
  // Taken after the return to the lead channel, so the reference is whatever that switch left in
  // the filter.
  const double crunchCorner = r.model->shape(13).frequency;
  r.model->setBool(pc::kTypeC, false);
  r.model->setBool(pc::kTypeB, true);
  EXPECT_EQ(r.model->shape(13).frequency, crunchCorner);
  // Bright is already on in the record, yet the gain is still the 0 from the earlier switch off;
  // acting at once would have made it 19.5.
  EXPECT_EQ(r.model->shape(15).gainDb, 0.0);
  // Selecting the rhythm channel reads the stored words again, so both waiting changes take effect
  // together: crunch off moves the corner to 1700 and bright on brings the gain to 19.5.
  r.model->setBool(pc::kTypeA, true);
  EXPECT_NEAR(r.model->shape(13).frequency, 1700.0, 1e-9);
  EXPECT_NEAR(r.model->shape(15).gainDb, 19.5, 1e-9);
}
