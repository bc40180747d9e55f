// The Fenmore amplifier: its record, the per-channel knob sets and the channel switch,
// the knob laws, the rhythm voicing, preparation, its Tweak list and a DI through both
// channels.

#include "modules/fenmore/amp_brennixFenmore.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "dsp/tube/qelcTube3.h"
#include "modules/tarn/qelTarnTestKit.h"
#include "support/qelBlockFields.h"
#include "support/qelPluckedString.h"
#include "support/qelTweakPageRows.h"

#include <cmath>
#include <variant>
#include <vector>
#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

using Rig = qelModelRig<float, 0, amp_brennixFenmore>;
using RigD = qelModelRig<double, 1, amp_brennixFenmore>;
// Used where a knob or a stored field is not finite; the live values must then come out as for
// 0.5.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

// The default record as stored: every field the defaults write, at its byte offset, and
// the bytes they leave alone, zero in a new module.
TEST(FenmoreState, DefaultBlock) {
  Rig r;
  EXPECT_EQ(r.model->getChunkSize(), 3028);
  EXPECT_EQ(r.model->getCategory(), 4);
  EXPECT_EQ(r.model->getDefaultCabinet(), "Brennix Collection/Tarn 4x12/sm7 (b).ewav");
  const std::vector<uint8_t> b = r.model->OnGetPreset();
  ASSERT_EQ(b.size(), 3028u);
  // The parts of the record lie end to end: a tone stack takes 148 bytes, so 2168 + 148 = 2316 and
  // 2316 + 148 = 2464, where the post gains begin. The offsets are written as numbers so that a
  // change in the struct's layout fails here instead of moving the expectation with it.
  constexpr size_t lead = 2168, rhythm = 2316, supply = 2480, transformer = 2568, signalIO = 2656;
  // The literal's type matters: 13 is kept as an integer and 5.0f as a float, and the two have
  // different bytes for the same number. Writing 5 for 5.0f would expect the wrong pattern.
  std::vector<qelBlockField> fields = {
      {"lead pre", 360, 5.0f},
      {"rhythm pre", 364, 5.0f},
      {"lead tone stack bass", lead, 5.0f},
      {"lead tone stack mid", lead + 4, 5.0f},
      {"lead tone stack treble", lead + 8, 5.0f},
      {"lead tone stack model", lead + 16, 13},
      {"rhythm tone stack bass", rhythm, 5.0f},
      {"rhythm tone stack mid", rhythm + 4, 5.0f},
      {"rhythm tone stack treble", rhythm + 8, 5.0f},
      {"rhythm tone stack model", rhythm + 16, 14},
      {"lead post", 2464, 10.0f},
      {"rhythm post", 2468, 10.0f},
      {"rhythm presence", 2472, 5.0f},
      {"rhythm resonance", 2476, 10.0f},
      {"feedback amount", 2560, 1.0f},
      {"output level", 2564, 0.0f},
      {"transformer matching integer", transformer, 5},
      {"transformer primary high-pass", transformer + 4, 10.0f},
      {"transformer upper corner", transformer + 8, 12000.0f},
      {"transformer direct gain", transformer + 12, 0.05f},
      {"transformer matching coefficient (unset)", transformer + 16, -1.0f},
      {"transformer leak", transformer + 20, 0.0003f},
      {"rhythm channel switch", 2644, 0},
      {"bright switch", 2648, 0},
      {"crunch switch", 2652, 0},
      {"lead presence", 2900, 5.0f},
      {"lead resonance", 2904, 10.0f},
  };
  const std::vector<qelBlockField> supplyFields = qelPowerSupplyDefaultFields(supply);
  fields.insert(fields.end(), supplyFields.begin(), supplyFields.end());
  const std::vector<qelBlockField> io = qelSignalIOFields(signalIO, 0.25f, kDefaultSignalIOSlots);
  fields.insert(fields.end(), io.begin(), io.end());
  qelExpectBlockFields(b, fields);
  // These spans fill the gaps between the fields above up to the next part: lead + 20 + 128 is
  // 2316, the start of the rhythm stack, and 2908 + 120 is 3028, the end of the record.
  const qelBlockZeros zeros[] = {{"lead tone stack bytes 12 to 15", lead + 12, 4},
                                 {"lead tone stack bytes 20 to 147", lead + 20, 128},
                                 {"rhythm tone stack bytes 12 to 15", rhythm + 12, 4},
                                 {"rhythm tone stack bytes 20 to 147", rhythm + 20, 128},
                                 {"reserved after the supply", supply + 28, 52},
                                 {"reserved after the transformer", transformer + 24, 52},
                                 {"reserved tail", 2908, 120}};
  qelExpectBlockZeros(b, zeros);

  // The two computed attenuations: the levels of 2/3 and 22/69.
  float attenuation;
  // Byte 116 of the tube record that starts at 180; the second one below is the same field of the
  // record at 1088. The factor is 8.656 and not the exact 20 / ln 10 of about 8.686: 8.656 *
  // ln(2/3) is -3.5097, while the exact factor would give -3.5218 and miss the tolerance.
  std::memcpy(&attenuation, &b[180 + 116], 4);
  EXPECT_NEAR(attenuation, 8.656 * std::log(0.6666667f), 1e-6);
  std::memcpy(&attenuation, &b[1088 + 116], 4);
  EXPECT_NEAR(attenuation, 8.656 * std::log(0.3188406f), 1e-6);

  // A reset turns the rhythm channel's bright and crunch off again (they are zero only
  // because the record starts zero) and keeps the reserved bytes.
  r.state().brightOn = 2006;
  r.state().crunchOn = 2006;
  r.state().reserved2908[7] = 0x5c;
  r.state().rhythmOn = 2006;
  r.model->resetPreset();
  EXPECT_EQ(r.state().brightOn, 0);
  EXPECT_EQ(r.state().crunchOn, 0);
  EXPECT_EQ(r.state().reserved2908[7], 0x5c);
  EXPECT_EQ(r.state().rhythmOn, 0);
}

// Each tube record is its type's defaults with the model's own fields written over them,
// and nothing else: compared whole, word by word.
TEST(FenmoreState, TubeRecords) {
  // One tube of the model: where its record starts in the block, the tube type whose defaults it
  // begins from, and the fields the model then overwrites.
  struct Row {
    const char* name;
    size_t offset;
    int32_t type;
    std::vector<qelBlockField> fields;  // offsets within the 180-byte record
  };
  // Tube-stage record fields by their byte in the record.
  enum : size_t {
    // An unscoped enum over size_t, so the names serve directly as offsets in the rows below.
    kCo = 24, kVpp = 40, kClass = 56, kCircuit = 60, kDynBias = 72, kTreble = 76, kSoftness = 84,
    kRk = 88, kCk = 92, kRp = 96, kRg = 112, kAtt = 116, kNoCk = 124,
  };
  // The output row puts its Z in the word that the triodes use for Rp. Rows that set the no-Ck
  // flag list no Ck value, so that word has to stay at the type's default.
  const Row rows[] = {
      {"V1A", 0, 1,
       {{"VPP", kVpp, 340.0f}, {"Rp", kRp, 210.0f}, {"Rk", kRk, 1.82f}, {"Ck", kCk, 1.0f}, {"Rg", kRg, 34.0f},
        {"Co", kCo, 18.0f}, {"treble boost", kTreble, 0.83f}}},
      {"V1B", 180, 1,
       {{"VPP", kVpp, 340.0f}, {"Rp", kRp, 100.0f}, {"Rk", kRk, 1.82f}, {"Ck", kCk, 2.0f}, {"Rg", kRg, 470.0f},
        {"Co", kCo, 100.0f}, {"dynamic bias", kDynBias, 0.0f}, {"Att", kAtt, -3.5097058f},
        {"treble boost", kTreble, 1.17f}}},
      {"V2A", 368, 1,
       {{"VPP", kVpp, 340.0f}, {"Rp", kRp, 100.0f}, {"Rk", kRk, 39.0f}, {"Rg", kRg, 0.0f}, {"Co", kCo, 30.0f},
        {"no Ck", kNoCk, 2006}, {"dynamic bias", kDynBias, 2.0f}}},
      {"V2B", 548, 1,
       {{"VPP", kVpp, 380.0f}, {"Rp", kRp, 220.0f}, {"Rk", kRk, 1.82f}, {"Ck", kCk, 1.0f}, {"Rg", kRg, 220.0f},
        {"Co", kCo, 20.0f}, {"Att", kAtt, -21.0f}, {"dynamic bias", kDynBias, 0.0f}}},
      {"V5B", 728, 1,
       {{"VPP", kVpp, 380.0f}, {"Rp", kRp, 220.0f}, {"Rk", kRk, 2.2f}, {"Rg", kRg, 0.0f}, {"Co", kCo, 6.0f},
        {"no Ck", kNoCk, 2006}, {"Att", kAtt, -8.0f}, {"dynamic bias", kDynBias, 2.0f}}},
      {"V5A", 908, 1,
       {{"VPP", kVpp, 380.0f}, {"Rp", kRp, 100.0f}, {"Rk", kRk, 2.2f}, {"Rg", kRg, 300.0f}, {"Co", kCo, 5.5f},
        {"no Ck", kNoCk, 2006}, {"Att", kAtt, -6.0f}, {"dynamic bias", kDynBias, 2.0f}}},
      {"Triode", 1088, 1,
       {{"VPP", kVpp, 340.0f}, {"Rp", kRp, 220.0f}, {"Rk", kRk, 2.2f}, {"Ck", kCk, 0.5f}, {"Rg", kRg, 1.0f},
        {"Co", kCo, 12.0f}, {"Att", kAtt, -9.8943624f}}},
      {"V6B", 1268, 1,
       {{"VPP", kVpp, 340.0f}, {"Rp", kRp, 220.0f}, {"Rk", kRk, 2.2f}, {"Ck", kCk, 2.2f}, {"Rg", kRg, 100.0f},
        {"Co", kCo, 12.0f}, {"Att", kAtt, 0.0f}, {"clip softness", kSoftness, 0.4f}, {"dynamic bias", kDynBias, 0.0f},
        {"treble boost", kTreble, 0.55f}}},
      {"V3A", 1448, 1,
       {{"VPP", kVpp, 380.0f}, {"Rp", kRp, 68.0f}, {"Rk", kRk, 3.3f}, {"Ck", kCk, 0.01f}, {"Rg", kRg, 0.0f},
        {"Co", kCo, 4.5f}, {"Att", kAtt, -8.3f}, {"treble boost", kTreble, 0.25f}}},
      {"LTP positive", 1628, 1,
       {{"VPP", kVpp, 480.0f}, {"Rp", kRp, 82.0f}, {"Rk", kRk, 1.0f}, {"Rg", kRg, 27.0f}, {"Co", kCo, 19.5f},
        {"clip softness", kSoftness, 1.0f}, {"no Ck", kNoCk, 2006}, {"dynamic bias", kDynBias, 2.0f}}},
      {"LTP negative", 1808, 1,
       {{"VPP", kVpp, 480.0f}, {"Rp", kRp, 100.0f}, {"Rk", kRk, 1.0f}, {"Rg", kRg, 27.0f}, {"Co", kCo, 10.5f},
        {"clip softness", kSoftness, 1.0f}, {"no Ck", kNoCk, 2006}, {"dynamic bias", kDynBias, 2.0f}}},
      {"Output", 1988, 10,
       {{"VPP", kVpp, 480.0f}, {"Z", kRp, 6.0f}, {"Rk", kRk, 0.0f}, {"Ck", kCk, 0.01f}, {"circuit", kCircuit, 2},
        {"class", kClass, 0.99f}}},
  };
  Rig r;
  const std::vector<uint8_t> b = r.model->OnGetPreset();
  ASSERT_EQ(b.size(), 3028u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    qelTubeStageParams defaults;
    // The expected record is built the way the model should build it: the defaults of the type
    // first, then the listed fields on top. In the other order the defaults would wipe out the
    // model's values.
    qelcTube3<float, 0>::getDefaultParams(row.type, defaults);
    std::vector<uint8_t> expected(sizeof defaults);
    std::memcpy(expected.data(), &defaults, sizeof defaults);
    for (const qelBlockField& f : row.fields) {
      // The variant tells which kind of word to write; get_if gives null when the field holds a
      // float, and the else branch then copies that instead.
      if (const int32_t* word = std::get_if<int32_t>(&f.value)) std::memcpy(&expected[f.offset], word, 4);
      else std::memcpy(&expected[f.offset], &std::get<float>(f.value), 4);
    }
    int32_t type;
    std::memcpy(&type, &b[row.offset], 4);
    EXPECT_EQ(type, row.type);
    qelExpectBlockFields(std::vector<uint8_t>(b.begin() + row.offset, b.begin() + row.offset + 180), row.fields);
    // The check by name above covers the listed fields; this one also catches a word the model
    // changed without being listed. The number in the message is an offset into the record, so 116
    // points at kAtt.
    for (size_t w = 0; w < expected.size(); w += 4)
      EXPECT_EQ(std::memcmp(&b[row.offset + w], &expected[w], 4), 0) << "record byte " << w;
  }
}

TEST(FenmoreParams, KnobLaws) {
  RigD r;
  r.model->prepare();
  // The output level carries a fixed -40 dB: the default 0 gives -40, and 32 gives -8.
  EXPECT_NEAR(r.model->outputGain(), std::exp(-40 / 8.656), 1e-12);
  r.model->setFloat(pc::kOutputLevel, 32.0f);
  EXPECT_NEAR(r.model->outputGain(), std::exp(-8 / 8.656), 1e-12);
  // Both codes turn the same level, each replacing the value and not adding to it: -32 after 32
  // gives -32 - 40 = -72 dB, where a sum would have come back to -40.
  r.model->setFloat(pc::kPowerOutput, -32.0f);
  EXPECT_NEAR(r.model->outputGain(), std::exp(-72 / 8.656), 1e-12);

  // The three lead points fit 0.3 to the power (2 - knob / 5): knob 0 gives 0.3 squared or 0.09,
  // knob 10 gives 1, and the 0.5 that stands in for NaN gives 0.3 to the 1.9.
  r.model->setFloat(pc::kPowerDrive, 0.0f);
  EXPECT_NEAR(r.model->leadPostGain(), 0.09, 1e-7);
  r.model->setFloat(pc::kPowerDrive, 10.0f);
  EXPECT_NEAR(r.model->leadPostGain(), 1.0, 1e-7);
  r.model->setFloat(pc::kPowerDrive, kNaN);
  // The block keeps the NaN as it was set; the replacement is made where the gain is worked out.
  EXPECT_TRUE(std::isnan(r.state().leadPost));
  EXPECT_NEAR(r.model->leadPostGain(), std::pow(0.3, 1.9), 1e-6);

  r.model->setFloat(pc::kGain1, 10.0f);
  EXPECT_NEAR(r.model->filter(kLeadGainHighpass).frequency, 677.255, 1e-3);
  EXPECT_GT(r.model->leadPreGain(), 0.999);
  // The corner of the high-pass must rise as the gain is turned down. Each turn is compared with
  // the one before it, starting from the value at knob 10.
  double corner = 677.255;
  for (float knob : {5.0f, 0.0f}) {
    r.model->setFloat(pc::kGain1, knob);
    EXPECT_GT(r.model->filter(kLeadGainHighpass).frequency, corner) << knob;
    corner = r.model->filter(kLeadGainHighpass).frequency;
  }

  // The rhythm channel: its own post law, and the first gain leaves the lead field and filter alone.
  const double leadCorner = r.model->filter(kLeadGainHighpass).frequency;
  // From here the same codes address the rhythm channel's fields. Its post gain bottoms out at
  // 0.01 where the lead's stops at 0.09.
  r.model->setBool(pc::kTypeA, true);
  r.model->setFloat(pc::kPowerDrive, 0.0f);
  EXPECT_NEAR(r.model->rhythmPostGain(), 0.01, 1e-8);
  r.model->setFloat(pc::kPowerDrive, 10.0f);
  EXPECT_NEAR(r.model->rhythmPostGain(), 1.0, 1e-7);
  EXPECT_NEAR(r.model->leadPostGain(), std::pow(0.3, 1.9), 1e-6) << "the lead post as it was";
  r.model->setFloat(pc::kGain1, 7.0f);
  EXPECT_EQ(r.state().rhythmPre, 7.0f);
  // The loop above ended with the lead gain at 0, so a 7 here would mean that the code had written
  // to both channels.
  EXPECT_EQ(r.state().leadPre, 0.0f);
  EXPECT_EQ(r.model->filter(kLeadGainHighpass).frequency, leadCorner);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kGain1), 7.0f);

  // The lead post field still holds the NaN at this point. Comparing bytes copes with that,
  // whereas comparing the floats would find the field unequal to itself.
  const qelFenmoreParams before = r.state();
  for (int32_t code : {pc::kGain2, pc::kPreampGain, pc::kReverbAmount, pc::kPowerDrive2}) {
    EXPECT_EQ(r.model->setFloat(code, 1.0f), 0) << code;
    float v = -1.0f;
    EXPECT_EQ(r.model->getFloat(code, &v), 0) << code;
  }
  EXPECT_EQ(std::memcmp(&before, &r.state(), sizeof before), 0);
}

// Each channel keeps its knob set; the switch loads the selected set, also when it is
// set to the value it already has.
TEST(FenmoreParams, ChannelSwitchReappliesTheKnobSet) {
  RigD r;
  r.model->prepare();
  // Two lead knobs are moved away from their default of 5, so that after the switch a 5 can come
  // from the rhythm set alone.
  r.model->setFloat(pc::kAmpBass, 2.0f);
  r.model->setFloat(pc::kAmpPresence, 3.0f);
  r.model->setBool(pc::kTypeA, true);
  EXPECT_TRUE(r.model->rhythmActive());
  EXPECT_EQ(qelReadFloat(*r.model, pc::kAmpBass), 5.0f) << "the rhythm stack's bass";
  r.model->setFloat(pc::kAmpBass, 8.0f);
  EXPECT_EQ(r.state().tonestackRhythm.fBass, 8.0f);
  EXPECT_EQ(r.state().tonestackLead.fBass, 2.0f);
  r.model->setBool(pc::kTypeA, false);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kAmpBass), 2.0f);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kAmpPresence), 3.0f);
  // The switch works on the presence section again, which must still be designed for the prepared
  // rate afterwards.
  EXPECT_EQ(r.model->powerSection().presence().presenceSection().sampleRate, 44100.0);

  // Fields written behind the hook's back reach the live values at the next switch.
  r.state().leadPost = 0.0f;
  r.state().leadPre = 10.0f;
  // The channel is already the lead, so a shortcut that returns early when the switch does not
  // change would leave the old gain and corner running. The expected 0.09 and 677.255 Hz are those
  // of post 0 and gain 10.
  r.model->setBool(pc::kTypeA, false);
  EXPECT_NEAR(r.model->leadPostGain(), 0.09, 1e-7);
  EXPECT_NEAR(r.model->filter(kLeadGainHighpass).frequency, 677.255, 1e-3);

  // Presence and resonance take the safe value.
  r.model->setFloat(pc::kAmpPresence, kNaN);
  const auto& a = r.model->powerSection().presence().presenceSection();
  // A single NaN coefficient would enter the filter's history and make every later sample NaN, so
  // all three are checked.
  EXPECT_TRUE(std::isfinite(a.foPole) && std::isfinite(a.foGain) && std::isfinite(a.dryGain));
  EXPECT_EQ(qelReadFloat(*r.model, pc::kAmpPresence), 0.5f);
}

// Every per-channel knob field written behind the hook's back reaches the live stages
// (tone stack, gain, post gain, feedback network) when the channel switch is set to the
// value it already has: the model then sounds as if the knob had been turned through its
// code. The written field alone changes nothing that is heard.
TEST(FenmoreParams, ChannelSwitchToItsOwnValueReappliesEachKnob) {
  // One knob with its field in each channel's set, so the same row serves the lead and the rhythm
  // run.
  struct Row {
    int32_t code;
    size_t lead, rhythm;
    float value;
  };
  using S = qelFenmoreParams;
  // Bass, middle and treble are the first three floats of a tone stack, hence the steps of 4 and 8
  // bytes in the rows.
  constexpr size_t lt = offsetof(S, tonestackLead), rt = offsetof(S, tonestackRhythm);
  // Each value lies away from the default in both channels, such as 4 against a post gain of 10. A
  // value equal to the default would make the three ways of setting it sound the same.
  const Row rows[] = {
      {pc::kPowerDrive, offsetof(S, leadPost), offsetof(S, rhythmPost), 4.0f},
      {pc::kGain1, offsetof(S, leadPre), offsetof(S, rhythmPre), 9.0f},
      {pc::kAmpBass, lt, rt, 1.0f},
      {pc::kAmpMid, lt + 4, rt + 4, 9.5f},
      {pc::kAmpTreble, lt + 8, rt + 8, 0.5f},
      {pc::kAmpPresence, offsetof(S, leadPresence), offsetof(S, rhythmPresence), 9.5f},
      {pc::kAmpResonance, offsetof(S, leadResonance), offsetof(S, rhythmResonance), 1.0f},
  };
  const std::vector<double> di = qelPluckedStringDI(8192, 44100.0);
  // The three ways differ only in how the value gets in: through the code, as a bare write to the
  // block, or as that write followed by the channel switch.
  enum How { kThroughCode, kFieldOnly, kFieldThenSwitch };
  for (bool rhythm : {false, true}) {
    for (const Row& row : rows) {
      // A new rig for each run, so no filter, supply or tube history is carried over and the
      // outputs can be compared bit for bit.
      auto played = [&](How how) {
        Rig r;
        // Written before prepare, which takes the channel from the block. The later switch to the
        // same value is then no change of channel.
        r.state().rhythmOn = rhythm ? 2006 : 0;
        r.model->prepare();
        r.model->setFloat(pc::kPowerOutput, 30.0f);
        if (how == kThroughCode) {
          r.model->setFloat(row.code, row.value);
        } else {
          std::memcpy(reinterpret_cast<uint8_t*>(&r.state()) + (rhythm ? row.rhythm : row.lead), &row.value, 4);
          if (how == kFieldThenSwitch) r.model->setBool(pc::kTypeA, rhythm);
        }
        return r.play(di);
      };
      SCOPED_TRACE(testing::Message() << "code " << row.code << (rhythm ? " rhythm" : " lead"));
      const std::vector<float> turned = played(kThroughCode);
      // This guards the next check as well: if the knob made no audible difference, the run with
      // the switch would match even when the switch did nothing. It also shows that the bare write
      // is not picked up while playing.
      EXPECT_FALSE(played(kFieldOnly) == turned) << "the knob is heard";
      EXPECT_TRUE(played(kFieldThenSwitch) == turned);
    }
  }
}

// Presence and resonance turned before any prepare.
TEST(FenmoreParams, PresenceBeforeFirstPrepare) {
  // The temporary rig lives until the end of the full expression, which is long enough for the
  // read. The getter answers from the block, so no prepare is needed.
  EXPECT_EQ(qelReadFloat(*Rig().model, pc::kAmpPresence), 5.0f);
  qelExpectPresenceBeforeFirstPrepare<Rig>();
  qelExpectPresenceBeforeFirstPrepare<RigD>();
}

TEST(FenmoreParams, RhythmVoicing) {
  RigD r;
  r.model->prepare();
  EXPECT_NEAR(r.model->filter(kRhythmHighpass4600).dryGain, std::exp(-15 / 8.656), 1e-6);
  // The number pins the 8.656 law for -15 dB: true decibels would give 0.17783, which is outside
  // the tolerance.
  EXPECT_NEAR(r.model->filter(kRhythmHighpass4600).dryGain, 0.17677, 1e-5);
  struct Row {
    float gain;
    double shelfDb;
  };
  r.model->setBool(pc::kTypeA, true);
  // The shelf's boost is the same at gain 0 and 5 and has dropped by 10 dB at full gain, so the
  // law is not one straight line over the knob. The corner stays at 430 Hz throughout.
  for (const Row row : {Row{0.0f, 11.5}, Row{5.0f, 11.5}, Row{10.0f, 1.5}}) {
    r.model->setFloat(pc::kGain1, row.gain);
    EXPECT_NEAR(r.model->filter(kCrunchShelf).frequency, 430.0, 1e-9);
    EXPECT_NEAR(r.model->filter(kCrunchShelf).gainDb, row.shelfDb, 1e-5) << row.gain;
  }
  // With the bright switch off this shelf cuts by about 5 dB (8.656 * ln 0.56 is -5.02). Switching
  // bright on makes it flat, so the switch takes a cut away and adds no boost of its own.
  EXPECT_EQ(r.model->filter(kBrightShelf).type, 9);
  EXPECT_NEAR(r.model->filter(kBrightShelf).frequency, 1500.0, 1e-9);
  EXPECT_NEAR(r.model->filter(kBrightShelf).gainDb, 8.656 * std::log(0.56), 1e-9);
  r.model->setBool(pc::kTypeB, true);
  EXPECT_EQ(r.model->filter(kBrightShelf).gainDb, 0.0);
  EXPECT_EQ(r.model->filter(kBrightShelf).outputGain, 1.0);
  // Crunch moves the shelf that the gain knob drives from 430 to 930 Hz, so code that redesigns it
  // has to look at the crunch state first.
  r.model->setBool(pc::kTypeC, true);
  EXPECT_TRUE(r.model->crunchActive());
  EXPECT_NEAR(r.model->filter(kCrunchShelf).frequency, 930.0, 1e-9);
  EXPECT_NEAR(r.model->filter(kCrunchTopShelf).frequency, 5750.0, 1e-9);
}

TEST(FenmorePrepare, FeedbackGainAndDryFactor) {
  struct Row {
    float amount;
    double expected;
  };
  // The loop gain is 2.7 times the stored amount. NaN counts as 0.5 and gives 1.35, and a negative
  // amount keeps its sign and is not cut off at 0.
  for (const Row row : {Row{1.0f, 2.7}, Row{0.0f, 0.0}, Row{kNaN, 1.35}, Row{-1.0f, -2.7}}) {
    RigD r;
    // Set before prepare, which derives the feedback gain; the expected 2.7 holds for records with
    // this flag on.
    for (qelTubeStageParams* t : {&r.state().tubeLtpPositive, &r.state().tubeLtpNegative, &r.state().tubeOutput})
      t->iUnityGain = 2006;
    r.state().nfbAmount = row.amount;
    r.model->prepare();
    EXPECT_NEAR(r.model->powerSection().nfbGain(), row.expected, 1e-9) << row.amount;
    // Read from the block after prepare and the same for each feedback amount, so a NaN in one
    // field must not spread to the supply factor.
    EXPECT_EQ(r.state().tubeV6B.fSupplyScale, 0.95f);
    EXPECT_EQ(r.state().tubeOutput.fSupplyScale, 0.95f);
  }
}

TEST(FenmorePrepare, DryFactorInEveryRecordAndSupply) {
  using S = qelFenmoreParams;
  // Names the same twelve records as the table in TubeRecords. A tube stage added to the block has
  // to be added to both lists, or its factor goes unchecked.
  qelExpectDryFactorInRecords<RigD>({offsetof(S, tubeV1A), offsetof(S, tubeV1B), offsetof(S, tubeV2A),
                                     offsetof(S, tubeV2B), offsetof(S, tubeV5B), offsetof(S, tubeV5A),
                                     offsetof(S, tubeTriode), offsetof(S, tubeV6B), offsetof(S, tubeV3A),
                                     offsetof(S, tubeLtpPositive), offsetof(S, tubeLtpNegative),
                                     offsetof(S, tubeOutput)});
  for (float fs : {44100.0f, 96000.0f}) qelExpectSupplyRechargesFromEmpty<RigD>(fs);
}

TEST(FenmoreTweak, TwentyThreeEntries) {
  Rig r;
  qelTweakPageRecorder pages;
  EXPECT_EQ(r.model->addTweakPages(&pages), 1);
  // The third column is the offset of the data in the block, matching the default-record test,
  // with -1 for the pictures, which edit nothing. The order is that of the list and not of the
  // block: the record at 1088 comes ahead of the one at 368.
  const qelTweakPageRow rows[] = {
      {TWEAK_PAGE_TUBE, "Input stage (V1A)", 0, 1},         {TWEAK_PAGE_TUBE, "Triode (V1B)", 180, 2},
      {TWEAK_PAGE_TUBE, "Triode", 1088, 2},                 {TWEAK_PAGE_TUBE, "Triode (V2A)", 368, 3},
      {TWEAK_PAGE_TUBE, "Triode (V6B)", 1268, 3},           {TWEAK_PAGE_TUBE, "Triode (V2B)", 548, 4},
      {TWEAK_PAGE_BITMAP, "", -1, 4},                       {TWEAK_PAGE_TUBE, "Triode (V5B)", 728, 5},
      {TWEAK_PAGE_BITMAP, "", -1, 5},                       {TWEAK_PAGE_TUBE, "Triode (V5A)", 908, 6},
      {TWEAK_PAGE_BITMAP, "", -1, 6},                       {TWEAK_PAGE_BITMAP, "", -1, 7},
      {TWEAK_PAGE_TONESTACK, "Tonestack (Lead)", 2168, 8},  {TWEAK_PAGE_TONESTACK, "Tonestack (Rythm)", 2316, 8},
      {TWEAK_PAGE_BITMAP, "", -1, 9},                       {TWEAK_PAGE_TUBE, "Triode (V3A)", 1448, 10},
      {TWEAK_PAGE_TUBE, "LTP (Positive input)", 1628, 11},  {TWEAK_PAGE_TUBE, "LTP (Negative input)", 1808, 11},
      {TWEAK_PAGE_TUBE, "Output stage", 1988, 12},          {TWEAK_PAGE_POWER_SUPPLY, "Power supply", 2480, 13},
      {TWEAK_PAGE_TRANSFORMER, "Output transformer", 2568, 13}, {TWEAK_PAGE_NFB, "Feedback loop (NFB)", 2560, 13},
      {TWEAK_PAGE_SIGNAL_IO, "Signal input / output", 2656, 13},
  };
  // The pages must point into the model's held block itself, so each address is checked against
  // its start. A page given a copy would edit values that the model does not use.
  qelExpectTweakPages(pages, &r.model->heldState(), sizeof(qelFenmoreParams), rows);
}

TEST(FenmoreSound, BothChannelsAndBypass) {
  struct Row {
    bool rhythm, crunch;
    int32_t matching;
  };
  // Crunch is tried with the rhythm channel, and the last row takes the transformer out with
  // matching 0.
  for (const Row row : {Row{false, false, 5}, Row{true, false, 5}, Row{true, true, 5}, Row{false, false, 0}}) {
    Rig r;
    r.state().rhythmOn = row.rhythm ? 2006 : 0;
    r.state().crunchOn = row.crunch ? 2006 : 0;
    r.state().transformer.iMatching = row.matching;
    // The bypass row gets ten times the usual feedback, so any signal still reaching the loop
    // would show up clearly.
    r.state().nfbAmount = row.matching == 0 ? 10.0f : 1.0f;
    r.model->prepare();
    r.model->setFloat(pc::kPowerOutput, 20.0f);
    const auto out = r.play(qelPluckedStringDI(2 * 44100, 44100.0));
    SCOPED_TRACE(testing::Message() << row.rhythm << row.crunch << row.matching);
    // The level is taken from sample 4410 on, a tenth of a second in, so the start does not count.
    // The lower bound catches an amplifier that has gone silent and the upper one a loop that runs
    // away.
    EXPECT_GT(qelRms(out, 4410), 1e-3);
    EXPECT_LT(qelFinitePeak(out), 4.0);
    if (row.matching == 0) {
      // Exactly zero and not merely small: the bypass must leave nothing in the feedback state.
      EXPECT_EQ(r.model->powerSection().nfbState(0), 0.0f);
    }
  }
}

// A bypassed transformer (matching 0) is the 20 Hz one-pole high-pass of the output
// stage's sample and feeds nothing back, even with ten times the feedback, also after
// the amplifier has played.
TEST(FenmoreSound, BypassedTransformerIsTheHighpass) {
  // The member pointer tells the shared helper which field of this model's block holds the
  // feedback amount. Both sample types are run, since each is a separate instance of the template.
  qelExpectLtpBypassIsTheHighpass<Rig>(&qelFenmoreParams::nfbAmount);
  qelExpectLtpBypassIsTheHighpass<RigD>(&qelFenmoreParams::nfbAmount);
}
