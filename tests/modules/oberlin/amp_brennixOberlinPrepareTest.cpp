// The Oberlin amplifier's preparation, Tweak pages and sound.

#include "engine/qelParamCodes.h"
#include "modules/oberlin/amp_brennixOberlin.h"
#include "support/qelModelRig.h"
#include "support/qelPluckedString.h"
#include "support/qelTransformerBypassExpect.h"
#include "support/qelTweakPageRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

namespace pc = qelParamCode;
using Rig = qelModelRig<float, 0, amp_brennixOberlin>;
using RigD = qelModelRig<double, 1, amp_brennixOberlin>;

}  // namespace

// The feedback normaliser: 0.9 * 4.5 * n / (gOut (gPos + gNeg)), with all three stage
// gains at 1 through the unity word.
TEST(OberlinPrepare, FeedbackFactor) {
  struct Case {
    float amount;
    bool unity;
    double expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : {Case{1, true, 2.025}, {-0.5f, true, -1.0125}, {nan, true, 1.0125}, {0, true, 0},
                        {1e-40f, true, 0}}) {
    RigD r;
    for (int k : {kTubeLtpPositive, kTubeLtpNegative, kTubeOutput}) r.state().tubes[k].iUnityGain = c.unity ? 2006 : 0;
    r.state().nfbAmount = c.amount;
    r.model->prepare();
    EXPECT_NEAR(r.model->feedbackFactor(), c.expected, 1e-6) << c.amount;
    EXPECT_EQ(r.model->feedbackTap(0), 0.0);
  }
}

// The stored words are sent again, clean first: the first one on wins and clears the
// others; with none on the flags stay as they were.
TEST(OberlinPrepare, ChannelWordsAreAppliedAgain) {
  Rig r;
  r.state().cleanOn = 2006;
  r.state().leadOn = 2006;
  r.model->prepare();
  EXPECT_TRUE(r.model->channelActive(kAmpClean));
  EXPECT_FALSE(r.model->channelActive(kAmpDrive));
  EXPECT_EQ(r.state().leadOn, 0);
  EXPECT_EQ(r.state().cleanOn, 2006);

  r.state().cleanOn = 0;
  r.model->unprepare();
  r.model->prepare();
  EXPECT_TRUE(r.model->channelActive(kAmpClean));
  EXPECT_FALSE(r.model->channelActive(kAmpCrunch));
}

TEST(OberlinPrepare, RecordsAndDesigns) {
  Rig r;
  for (qelTubeStageParams& t : r.state().tubes) t.fSupplyScale = 7.0f;
  r.state().outputLevel = std::numeric_limits<float>::infinity();
  r.model->prepare();
  const float dry = 1.0f - 0.1f / 2.0f;
  for (const qelTubeStageParams& t : r.state().tubes) EXPECT_NEAR(t.fSupplyScale, dry, 1e-6);
  EXPECT_EQ(r.model->heldState().outputLevel, 0.5f);
  // The 70 kHz input low-pass capped at 0.49 fs.
  EXPECT_NEAR(r.model->interstage(0).frequency, 21609.0f, 1e-2);
  EXPECT_EQ(r.model->interstage(0).type, 4);
  EXPECT_NEAR(r.model->interstage(0).outputGain, std::exp(-0.4 / 8.656), 1e-6);
  EXPECT_NEAR(r.model->interstage(21).frequency, 2500.0f, 1e-3);
  EXPECT_EQ(r.model->interstage(15).type, 5);
}

// The model's pages through the recording sink: kind, label, record offset, column.
TEST(OberlinTweak, PagesInColumns) {
  Rig r;
  qelTweakPageRecorder rec;
  ASSERT_EQ(r.model->addTweakPages(&rec), 1);
  const int32_t B = TWEAK_PAGE_BITMAP, U = TWEAK_PAGE_TUBE, S = TWEAK_PAGE_TONESTACK;
  auto tube = [](int k) { return static_cast<int64_t>(4 + 180 * k); };
  const char* const kArrow = "tweak_arrow_right.png";
  const char* const kGain = "tweak_gain.png";
  const char* const kMerge = "tweak_add_2.png";
  const qelTweakPageRow expected[] = {
      {U, "Triode (V1B)", tube(1), 1},          {S, "Tonestack Clean", 1624, 2},
      {B, "", -1, 2, kArrow},                   {B, "Clean Gain", -1, 3, kGain},
      {B, "Crunch & Lead Gain", -1, 3, kGain},  {U, "Triode (V1A)", tube(0), 4},
      {B, "", -1, 5, kArrow},                   {U, "Triode (V2B)", tube(3), 5},
      {B, "", -1, 6, kArrow},                   {B, "", -1, 6, kArrow},
      {B, "", -1, 7, kArrow},                   {U, "Triode (V2A)", tube(2), 7},
      {B, "", -1, 8, kArrow},                   {S, "Tonestack Lead", 1920, 8},
      {B, "", -1, 9, kArrow},                   {S, "Tonestack Crunch", 1772, 9},
      {B, "", -1, 10, kArrow},                  {B, "Lead & Crunch Volume", -1, 10, kGain},
      {B, "", -1, 11, kArrow},                  {U, "Triode (V3B)", tube(5), 11},
      {B, "Channel merge", -1, 12, kMerge},     {B, "", -1, 13, kArrow},
      {U, "Triode (V3A)", tube(4), 13},         {B, "Master Volume", -1, 14, kGain},
      {U, "LTP (Positive input)", tube(6), 15}, {U, "LTP (Negative input)", tube(7), 15},
      {U, "Output stage", tube(8), 16},         {TWEAK_PAGE_POWER_SUPPLY, "Power supply", 2100, 17},
      {TWEAK_PAGE_TRANSFORMER, "Output transformer", 2188, 17},
      {TWEAK_PAGE_NFB, "Feedback loop (NFB)", 2180, 17},
      {TWEAK_PAGE_SIGNAL_IO, "Signal input / output", 2324, 17},
  };
  qelExpectTweakPages(rec, &r.model->heldState(), sizeof(qelOberlinParams), expected);
  qelExpectPentodeOnlyOnTheOutputStage(rec);
}

// A plucked DI through each channel, as a player would check it: a usable level, more
// gain louder (clean) or brighter (crunch, lead), no NaN, no runaway.
TEST(OberlinSound, EveryChannelPlays) {
  const std::vector<double> di = qelPluckedStringDI(44100, 44100.0);
  struct Case {
    int channel;  // qelAmpChannel
    float gain;
  };
  const int32_t codes[kAmpChannels] = {pc::kThreeChannelClean, pc::kThreeChannelCrunch, pc::kThreeChannelDrive};
  double rmsOf[3][2] = {}, highOf[3][2] = {};
  for (const Case& c : {Case{kAmpClean, 2}, {kAmpClean, 10}, {kAmpCrunch, 2}, {kAmpCrunch, 10}, {kAmpDrive, 2},
                        {kAmpDrive, 10}}) {
    Rig r;
    r.model->setBool(codes[c.channel], true);
    r.model->setFloat(pc::kGain1, c.gain);
    r.model->prepare();
    const std::vector<float> out = r.play(di);
    for (float v : out) ASSERT_TRUE(std::isfinite(v)) << c.channel;
    const double rms = qelRms(out, 4410);
    const double tail = qelRms(out, 39690);
    EXPECT_GT(rms, 1e-4) << c.channel << " " << c.gain;
    EXPECT_LT(qelSignalPeak(out), 1.5) << c.channel << " " << c.gain;
    EXPECT_LT(tail, 2 * qelRms(out, 22050)) << "runaway " << c.channel << " " << c.gain;
    rmsOf[c.channel][c.gain > 5 ? 1 : 0] = rms;
    highOf[c.channel][c.gain > 5 ? 1 : 0] = qelHighShare(out, 2000, 44100);
  }
  // The clean channel grows louder; crunch and lead saturate and grow brighter instead.
  EXPECT_GT(rmsOf[kAmpClean][1], 1.1 * rmsOf[kAmpClean][0]);
  for (int k : {kAmpCrunch, kAmpDrive}) EXPECT_GT(highOf[k][1], highOf[k][0] + 0.01) << "channel " << k;
}

// The clean channel never runs the gate or the crunch and lead triodes.
TEST(OberlinSound, CleanLeavesTheDrivePathAlone) {
  Rig r;
  r.model->setBool(pc::kThreeChannelClean, true);
  r.model->prepare();
  r.play(qelPluckedStringDI(8192, 44100.0));
  Rig fresh;
  fresh.model->setBool(pc::kThreeChannelClean, true);
  fresh.model->prepare();
  // The gate's state is private: its output on one probe sample tells whether it moved.
  auto probe = [](const amp_brennixOberlin<float, 0>& m) {
    qelcDiodeGate<float, 0> g = m.diodeGate();
    return g.process(0.25f, 0.25f, 0);
  };
  EXPECT_EQ(probe(*r.model), probe(*fresh.model));
}

// With no channel flag set the drive path plays the lead tone stack: only its histories
// move, as only the crunch stack's move with crunch selected.
TEST(OberlinSound, NoChannelPlaysTheLeadStack) {
  const std::vector<double> di = qelPluckedStringDI(4096, 44100.0);
  Rig none, crunch;
  none.model->prepare();
  crunch.model->prepare();
  ASSERT_EQ(none.model->setBool(pc::kThreeChannelCrunch, false), 1);
  for (int k : {kAmpClean, kAmpCrunch, kAmpDrive}) ASSERT_FALSE(none.model->channelActive(k)) << k;
  ASSERT_TRUE(crunch.model->channelActive(kAmpCrunch));
  const std::vector<float> a = none.play(di), b = crunch.play(di);
  auto moved = [](const qelcTonestack<float, 0>& t) {
    for (int i = 0; i < t.m_iSections; ++i)
      if (t.m_sections[i].m_first.x1[0] != 0.0f || t.m_sections[i].m_second.x1[0] != 0.0f) return true;
    return false;
  };
  EXPECT_TRUE(moved(none.model->tonestack(kAmpDrive)));
  EXPECT_FALSE(moved(none.model->tonestack(kAmpCrunch)));
  EXPECT_FALSE(moved(none.model->tonestack(kAmpClean)));
  EXPECT_TRUE(moved(crunch.model->tonestack(kAmpCrunch)));
  EXPECT_FALSE(moved(crunch.model->tonestack(kAmpDrive)));
  EXPECT_NE(a, b);
}

// A transformer in bypass feeds nothing back: after the loop has carried a signal, the
// tap stays 0 whatever the feedback amount and the output stays finite.
TEST(OberlinSound, BypassedTransformerFeedsNothingBack) {
  qelExpectBypassFeedsNothingBack<Rig>("oberlin");
  qelExpectBypassFeedsNothingBack<RigD>("oberlin double");
}

