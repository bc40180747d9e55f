// The Fenmore amplifier: its record, the per-channel knob sets and the channel switch,
// the knob laws, the rhythm voicing, preparation, its Tweak list and a DI through both
// channels.

#include "modules/fenmore/amp_brennixFenmore.h"

#include "framework/II_miscTweakPages.h"
#include "modules/tarn/qelTarnTestKit.h"
#include "support/qelPluckedString.h"
#include "support/qelTweakPageRows.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Rig = qelModelRig<float, 0, amp_brennixFenmore>;
using RigD = qelModelRig<double, 1, amp_brennixFenmore>;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST(FenmoreState, DefaultBlock) {
  Rig r;
  const qelFenmoreParams& s = r.state();
  EXPECT_EQ(r.model->getChunkSize(), 3028);
  EXPECT_EQ(r.model->getCategory(), 4);
  EXPECT_EQ(r.model->getDefaultCabinet(), "Brennix Collection/Tarn 4x12/sm7 (b).ewav");
  EXPECT_EQ(s.leadPre, 5.0f);
  EXPECT_EQ(s.rhythmPre, 5.0f);
  EXPECT_EQ(s.leadPost, 10.0f);
  EXPECT_EQ(s.rhythmPost, 10.0f);
  EXPECT_EQ(s.tonestackLead.iType, 13);
  EXPECT_EQ(s.tonestackRhythm.iType, 14);
  EXPECT_EQ(s.signalIO.inputLevel, 0.25f);
  EXPECT_EQ(s.powerSupply.capacitor, 5.0f);
  EXPECT_EQ(s.transformer.iMatching, 5);
  EXPECT_EQ(s.transformer.fMatching, -1.0f);
  EXPECT_EQ(s.rhythmOn, 0);
  EXPECT_EQ(s.brightOn, 0);
  EXPECT_EQ(s.crunchOn, 0);
  EXPECT_EQ(s.leadPresence, 5.0f);
  EXPECT_EQ(s.leadResonance, 10.0f);
  EXPECT_EQ(s.rhythmPresence, 5.0f);
  EXPECT_EQ(s.rhythmResonance, 10.0f);
  EXPECT_EQ(s.nfbAmount, 1.0f);
  // The two computed attenuations: the levels of 2/3 and 22/69.
  EXPECT_NEAR(s.tubeV1B.fAttenuationDb, 8.656 * std::log(0.6666667f), 1e-6);
  EXPECT_NEAR(s.tubeTriode.fAttenuationDb, 8.656 * std::log(0.3188406f), 1e-6);
  EXPECT_EQ(s.tubeV1B.fAttenuationDb, -3.5097058f);
  EXPECT_EQ(s.tubeTriode.fAttenuationDb, -9.8943624f);
  EXPECT_EQ(s.tubeV1A.fTrebleBoost, 0.83f);
  EXPECT_EQ(s.tubeV2A.iNoCathodeCap, 2006);
  EXPECT_EQ(s.tubeV6B.fClipSoftness, 0.4f);
  EXPECT_EQ(s.tubeOutput.iTubeType, 10);
  EXPECT_EQ(s.tubeOutput.fRp, 6.0f);
  EXPECT_EQ(s.tubeOutput.fBiasClass, 0.99f);
  EXPECT_EQ(s.tubeOutput.iCircuit, 2);
  EXPECT_TRUE(qelAllZero(s.reserved2908, sizeof s.reserved2908));

  // A reset keeps the switches it does not name and the reserved bytes.
  r.state().brightOn = 2006;
  r.state().reserved2908[7] = 0x5c;
  r.state().rhythmOn = 2006;
  r.model->resetPreset();
  EXPECT_EQ(r.state().brightOn, 2006);
  EXPECT_EQ(r.state().reserved2908[7], 0x5c);
  EXPECT_EQ(r.state().rhythmOn, 0);
}

TEST(FenmoreParams, KnobLaws) {
  RigD r;
  r.model->prepare();
  EXPECT_NEAR(r.model->outputGain(), std::exp(-40 / 8.656), 1e-12);
  r.model->setFloat(28, 32.0f);
  EXPECT_NEAR(r.model->outputGain(), std::exp(-8 / 8.656), 1e-12);
  r.model->setFloat(248, -32.0f);
  EXPECT_NEAR(r.model->outputGain(), std::exp(-72 / 8.656), 1e-12);

  r.model->setFloat(23, 0.0f);
  EXPECT_NEAR(r.model->leadPostGain(), 0.09, 1e-7);
  r.model->setFloat(23, 10.0f);
  EXPECT_NEAR(r.model->leadPostGain(), 1.0, 1e-7);
  r.model->setFloat(23, kNaN);
  EXPECT_TRUE(std::isnan(r.state().leadPost));
  EXPECT_NEAR(r.model->leadPostGain(), std::pow(0.3, 1.9), 1e-6);

  r.model->setFloat(106, 10.0f);
  EXPECT_NEAR(r.model->filter(kLeadGainHighpass).frequency, 677.255, 1e-3);
  EXPECT_GT(r.model->leadPreGain(), 0.999);
  double corner = 677.255;
  for (float knob : {5.0f, 0.0f}) {
    r.model->setFloat(106, knob);
    EXPECT_GT(r.model->filter(kLeadGainHighpass).frequency, corner) << knob;
    corner = r.model->filter(kLeadGainHighpass).frequency;
  }

  // The rhythm channel: its own post law, and 106 leaves the lead field and filter alone.
  const double leadCorner = r.model->filter(kLeadGainHighpass).frequency;
  r.model->setBool(180, true);
  r.model->setFloat(23, 0.0f);
  EXPECT_NEAR(r.model->rhythmPostGain(), 0.01, 1e-8);
  r.model->setFloat(23, 10.0f);
  EXPECT_NEAR(r.model->rhythmPostGain(), 1.0, 1e-7);
  EXPECT_NEAR(r.model->leadPostGain(), std::pow(0.3, 1.9), 1e-6) << "the lead post as it was";
  r.model->setFloat(106, 7.0f);
  EXPECT_EQ(r.state().rhythmPre, 7.0f);
  EXPECT_EQ(r.state().leadPre, 0.0f);
  EXPECT_EQ(r.model->filter(kLeadGainHighpass).frequency, leadCorner);
  EXPECT_EQ(qelReadFloat(*r.model, 106), 7.0f);

  const qelFenmoreParams before = r.state();
  for (int32_t code : {107, 0, 162, 250}) {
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
  r.model->setFloat(244, 2.0f);
  r.model->setFloat(247, 3.0f);
  r.model->setBool(180, true);
  EXPECT_TRUE(r.model->rhythmActive());
  EXPECT_EQ(qelReadFloat(*r.model, 244), 5.0f) << "the rhythm stack's bass";
  r.model->setFloat(244, 8.0f);
  EXPECT_EQ(r.state().tonestackRhythm.fBass, 8.0f);
  EXPECT_EQ(r.state().tonestackLead.fBass, 2.0f);
  r.model->setBool(180, false);
  EXPECT_EQ(qelReadFloat(*r.model, 244), 2.0f);
  EXPECT_EQ(qelReadFloat(*r.model, 247), 3.0f);
  EXPECT_EQ(r.model->powerSection().presence().presenceSection().sampleRate, 44100.0);

  // Fields written behind the hook's back reach the live values at the next switch.
  r.state().leadPost = 0.0f;
  r.state().leadPre = 10.0f;
  r.model->setBool(180, false);
  EXPECT_NEAR(r.model->leadPostGain(), 0.09, 1e-7);
  EXPECT_NEAR(r.model->filter(kLeadGainHighpass).frequency, 677.255, 1e-3);

  // Presence and resonance take the safe value.
  r.model->setFloat(247, kNaN);
  const auto& a = r.model->powerSection().presence().presenceSection();
  EXPECT_TRUE(std::isfinite(a.foPole) && std::isfinite(a.foGain) && std::isfinite(a.dryGain));
  EXPECT_EQ(qelReadFloat(*r.model, 247), 0.5f);
}

// Every per-channel knob field written behind the hook's back reaches the live stages
// (tone stack, gain, post gain, feedback network) when the channel switch is set to the
// value it already has: the model then sounds as if the knob had been turned through its
// code. The written field alone changes nothing that is heard.
TEST(FenmoreParams, ChannelSwitchToItsOwnValueReappliesEachKnob) {
  struct Row {
    int32_t code;
    size_t lead, rhythm;
    float value;
  };
  using S = qelFenmoreParams;
  constexpr size_t lt = offsetof(S, tonestackLead), rt = offsetof(S, tonestackRhythm);
  const Row rows[] = {
      {23, offsetof(S, leadPost), offsetof(S, rhythmPost), 4.0f},
      {106, offsetof(S, leadPre), offsetof(S, rhythmPre), 9.0f},
      {244, lt, rt, 1.0f},
      {245, lt + 4, rt + 4, 9.5f},
      {246, lt + 8, rt + 8, 0.5f},
      {247, offsetof(S, leadPresence), offsetof(S, rhythmPresence), 9.5f},
      {261, offsetof(S, leadResonance), offsetof(S, rhythmResonance), 1.0f},
  };
  const std::vector<double> di = qelPluckedStringDI(8192, 44100.0);
  enum How { kThroughCode, kFieldOnly, kFieldThenSwitch };
  for (bool rhythm : {false, true}) {
    for (const Row& row : rows) {
      auto played = [&](How how) {
        Rig r;
        r.state().rhythmOn = rhythm ? 2006 : 0;
        r.model->prepare();
        r.model->setFloat(248, 30.0f);
        if (how == kThroughCode) {
          r.model->setFloat(row.code, row.value);
        } else {
          std::memcpy(reinterpret_cast<uint8_t*>(&r.state()) + (rhythm ? row.rhythm : row.lead), &row.value, 4);
          if (how == kFieldThenSwitch) r.model->setBool(180, rhythm);
        }
        return r.play(di);
      };
      SCOPED_TRACE(testing::Message() << "code " << row.code << (rhythm ? " rhythm" : " lead"));
      const std::vector<float> turned = played(kThroughCode);
      EXPECT_FALSE(played(kFieldOnly) == turned) << "the knob is heard";
      EXPECT_TRUE(played(kFieldThenSwitch) == turned);
    }
  }
}

// Presence and resonance turned before any prepare.
TEST(FenmoreParams, PresenceBeforeFirstPrepare) {
  EXPECT_EQ(qelReadFloat(*Rig().model, 247), 5.0f);
  qelExpectPresenceBeforeFirstPrepare<Rig>();
  qelExpectPresenceBeforeFirstPrepare<RigD>();
}

TEST(FenmoreParams, RhythmVoicing) {
  RigD r;
  r.model->prepare();
  EXPECT_NEAR(r.model->filter(kRhythmHighpass4600).dryGain, std::exp(-15 / 8.656), 1e-6);
  EXPECT_NEAR(r.model->filter(kRhythmHighpass4600).dryGain, 0.17677, 1e-5);
  struct Row {
    float gain;
    double shelfDb;
  };
  r.model->setBool(180, true);
  for (const Row row : {Row{0.0f, 11.5}, Row{5.0f, 11.5}, Row{10.0f, 1.5}}) {
    r.model->setFloat(106, row.gain);
    EXPECT_NEAR(r.model->filter(kCrunchShelf).frequency, 430.0, 1e-9);
    EXPECT_NEAR(r.model->filter(kCrunchShelf).gainDb, row.shelfDb, 1e-5) << row.gain;
  }
  EXPECT_EQ(r.model->filter(kBrightShelf).type, 9);
  EXPECT_NEAR(r.model->filter(kBrightShelf).frequency, 1500.0, 1e-9);
  EXPECT_NEAR(r.model->filter(kBrightShelf).gainDb, 8.656 * std::log(0.56), 1e-9);
  r.model->setBool(181, true);
  EXPECT_EQ(r.model->filter(kBrightShelf).gainDb, 0.0);
  EXPECT_EQ(r.model->filter(kBrightShelf).outputGain, 1.0);
  r.model->setBool(182, true);
  EXPECT_TRUE(r.model->crunchActive());
  EXPECT_NEAR(r.model->filter(kCrunchShelf).frequency, 930.0, 1e-9);
  EXPECT_NEAR(r.model->filter(kCrunchTopShelf).frequency, 5750.0, 1e-9);
}

TEST(FenmorePrepare, FeedbackGainAndDryFactor) {
  struct Row {
    float amount;
    double expected;
  };
  for (const Row row : {Row{1.0f, 2.7}, Row{0.0f, 0.0}, Row{kNaN, 1.35}, Row{-1.0f, -2.7}}) {
    RigD r;
    for (qelTubeStageParams* t : {&r.state().tubeLtpPositive, &r.state().tubeLtpNegative, &r.state().tubeOutput})
      t->iUnityGain = 2006;
    r.state().nfbAmount = row.amount;
    r.model->prepare();
    EXPECT_NEAR(r.model->powerSection().nfbGain(), row.expected, 1e-9) << row.amount;
    EXPECT_EQ(r.state().tubeV6B.fSupplyScale, 0.95f);
    EXPECT_EQ(r.state().tubeOutput.fSupplyScale, 0.95f);
  }
}

TEST(FenmorePrepare, DryFactorInEveryRecordAndSupply) {
  using S = qelFenmoreParams;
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
  qelExpectTweakPages(pages, &r.state(), sizeof(qelFenmoreParams), rows);
}

TEST(FenmoreSound, BothChannelsAndBypass) {
  struct Row {
    bool rhythm, crunch;
    int32_t matching;
  };
  for (const Row row : {Row{false, false, 5}, Row{true, false, 5}, Row{true, true, 5}, Row{false, false, 0}}) {
    Rig r;
    r.state().rhythmOn = row.rhythm ? 2006 : 0;
    r.state().crunchOn = row.crunch ? 2006 : 0;
    r.state().transformer.iMatching = row.matching;
    r.state().nfbAmount = row.matching == 0 ? 10.0f : 1.0f;
    r.model->prepare();
    r.model->setFloat(248, 20.0f);
    const auto out = r.play(qelPluckedStringDI(2 * 44100, 44100.0));
    SCOPED_TRACE(testing::Message() << row.rhythm << row.crunch << row.matching);
    EXPECT_GT(qelRms(out, 4410), 1e-3);
    EXPECT_LT(qelFinitePeak(out), 4.0);
    if (row.matching == 0) {
      EXPECT_EQ(r.model->powerSection().nfbState(0), 0.0f);
    }
  }
}

// A bypassed transformer (matching 0) is the 20 Hz one-pole high-pass of the output
// stage's sample and feeds nothing back, even with ten times the feedback, also after
// the amplifier has played.
TEST(FenmoreSound, BypassedTransformerIsTheHighpass) {
  qelExpectLtpBypassIsTheHighpass<Rig>(&qelFenmoreParams::nfbAmount);
  qelExpectLtpBypassIsTheHighpass<RigD>(&qelFenmoreParams::nfbAmount);
}
