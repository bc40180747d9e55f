// The Tarn amplifier prepared and playing: the feedback gain, the supply and stage
// set-up, the transformer bypass, the presence knobs before the first prepare, the
// Tweak list and a DI through both channels.

#include "qelTarnTestKit.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "support/qelTweakPageRows.h"

#include <cmath>
#include <limits>

namespace {

namespace pc = qelParamCode;

using Rig = qelTarnRig<float, 0>;
using RigD = qelTarnRig<double, 1>;

}  // namespace

// 0.9 x 4.02 over the stages' gains, times the coefficient; 1.809 x n with unity stages.
TEST(TarnPrepare, FeedbackGain) {
  struct Row {
    float coefficient;
    double expected;
  };
  const Row rows[] = {{1.0f, 1.809}, {0.0f, 0.0}, {-1.0f, -1.809}, {std::numeric_limits<float>::quiet_NaN(), 0.9045}};
  // Stages with their unity word set report gain 1: 0.9 x 4.02 / ((1 + 1) x 1).
  for (const Row& row : rows) {
    RigD r;
    for (qelTubeStageParams* t : {&r.state().tubeLtpPositive, &r.state().tubeLtpNegative, &r.state().tubeOutput})
      t->iUnityGain = 2006;
    r.state().fNfbCoefficient = row.coefficient;
    r.model->prepare();
    EXPECT_NEAR(r.model->powerSection().nfbGain(), row.expected, 1e-9) << row.coefficient;
    EXPECT_EQ(r.model->powerSection().nfbState(0), 0.0);
  }
  RigD r;
  r.model->prepare();
  auto& p = const_cast<qelcLtpPowerSection<double, 1>&>(r.model->powerSection());
  const double e = p.output().getStageGain() * (p.positive().getStageGain() + p.negative().getStageGain());
  EXPECT_NEAR(p.nfbGain(), 0.9 / e * 4.02, 1e-9 * std::fabs(0.9 / e * 4.02));
}

// Every prepare writes the supply's dry factor into all eleven records; the fixed
// shelves are capped at 0.49 of the rate.
TEST(TarnPrepare, DryFactorAndFixedFilters) {
  RigD r(32000.0f);
  r.model->prepare();
  const amp_brennixTarnState& s = r.state();
  for (const qelTubeStageParams* t : {&s.tubeV1A, &s.tubeV1BSmall, &s.tubeV1BLarge, &s.tubeV2A, &s.tubeV2B, &s.tubeV5B,
                                      &s.tubeV5A, &s.tubeV3A, &s.tubeLtpPositive, &s.tubeLtpNegative, &s.tubeOutput})
    EXPECT_EQ(t->fSupplyScale, 0.95f);
  EXPECT_NEAR(r.model->shape(3).frequency, 15680.0, 1e-3);
  EXPECT_NEAR(r.model->shape(5).outputGain, 0.07021277, 1e-9);
  EXPECT_EQ(r.state().fPresence, 5.0f);
}

// From empty, with nothing drained, the supply follows 1 - (1 - R)^n.
TEST(TarnPrepare, SupplyRechargesFromEmpty) {
  for (float fs : {44100.0f, 48000.0f}) qelExpectSupplyRechargesFromEmpty<RigD>(fs);
}

// A bypassed transformer (matching 0) is the 20 Hz one-pole high-pass of the output
// stage's sample and feeds nothing back, even with the loop gain ten times the design
// value, also after the model has played.
TEST(TarnPrepare, BypassedTransformerFeedsNothingBack) {
  qelExpectLtpBypassIsTheHighpass<Rig>(&amp_brennixTarnState::fNfbCoefficient);
  qelExpectLtpBypassIsTheHighpass<RigD>(&amp_brennixTarnState::fNfbCoefficient);
}

// Presence and resonance turned before the first prepare design the network at 44100 Hz
// from its parts, not from an unset rate.
TEST(TarnPrepare, PresenceBeforeFirstPrepare) {
  Rig r;
  EXPECT_EQ(qelReadFloat(*r.model, pc::kAmpPresence), 5.0f);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kAmpResonance), 10.0f);
  r.model->setFloat(pc::kAmpPresence, 8.0f);
  r.model->setFloat(pc::kAmpResonance, 3.0f);
  const auto& a = r.model->powerSection().presence().presenceSection();
  const auto& b = r.model->powerSection().presence().resonanceSection();
  EXPECT_EQ(a.sampleRate, 44100.0f);
  EXPECT_EQ(b.sampleRate, 44100.0f);
  for (float v : {a.foPole, a.foGain, a.foZero, a.dryGain, b.foPole, b.foGain, b.foZero, b.dryGain})
    EXPECT_TRUE(std::isfinite(v));
  EXPECT_GT(a.frequency, 0.0f);
  qelExpectPresenceBeforeFirstPrepare<Rig>();
}

TEST(TarnTweak, EighteenEntries) {
  Rig r;
  qelTweakPageRecorder pages;
  EXPECT_EQ(r.model->addTweakPages(&pages), 1);
  const qelTweakPageRow rows[] = {
      {TWEAK_PAGE_TUBE, "Input stage (V1A)", 4, 1},
      {TWEAK_PAGE_TUBE, "Triode (V1B, small cap)", 184, 2},
      {TWEAK_PAGE_TUBE, "Triode (V1B, large cap)", 364, 2},
      {TWEAK_PAGE_TUBE, "Triode (V2A)", 552, 3},
      {TWEAK_PAGE_TUBE, "Triode (V2B)", 732, 4},
      {TWEAK_PAGE_TUBE, "Triode (V5B)", 912, 5},
      {TWEAK_PAGE_TUBE, "Triode (V5A)", 1092, 6},
      {TWEAK_PAGE_BITMAP, "", -1, 7},
      {TWEAK_PAGE_TONESTACK, "Tonestack", 1992, 8},
      {TWEAK_PAGE_BITMAP, "", -1, 9},
      {TWEAK_PAGE_TUBE, "Triode (V3A)", 1272, 10},
      {TWEAK_PAGE_TUBE, "LTP (Positive input)", 1452, 11},
      {TWEAK_PAGE_TUBE, "LTP (Negative input)", 1632, 11},
      {TWEAK_PAGE_TUBE, "Output stage", 1812, 12},
      {TWEAK_PAGE_POWER_SUPPLY, "Power supply", 2156, 13},
      {TWEAK_PAGE_TRANSFORMER, "Output transformer", 2244, 13},
      {TWEAK_PAGE_NFB, "Feedback loop (NFB)", 2236, 13},
      {TWEAK_PAGE_SIGNAL_IO, "Signal input / output", 2332, 13},
  };
  qelExpectTweakPages(pages, &r.model->heldState(), sizeof(amp_brennixTarnState), rows);
  EXPECT_EQ(pages.pages[7].file, "tweak_arrow_right.png");
}

// A DI through both channels: finite, audible, bounded; the lead channel breaks up more.
TEST(TarnSound, PlaysADiOnBothChannels) {
  double rms[2];
  for (bool rhythm : {false, true}) {
    Rig r;
    r.state().iRhythmChannel = rhythm ? 2006 : 0;
    r.model->prepare();
    r.model->setFloat(pc::kPowerOutput, 20.0f);
    const std::vector<float> out = r.play(qelPluckedStringDI(2 * 44100, 44100.0));
    rms[rhythm] = qelRms(out, 4410);
    EXPECT_GT(rms[rhythm], 1e-3) << rhythm;
    EXPECT_LT(qelFinitePeak(out), 4.0) << rhythm;
  }
  EXPECT_NE(rms[0], rms[1]);
}
