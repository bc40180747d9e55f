// The Kesh line's preparation, signal path, Tweak pages and sound.

#include "engine/qelParamCodes.h"
#include "modules/kesh/amp_brennixKesh.h"
#include "modules/kesh/pre_brennixKesh.h"
#include "modules/stages/qelcSignalIO.h"
#include "support/qelModelRig.h"
#include "support/qelPluckedString.h"
#include "support/qelTransformerBypassExpect.h"
#include "support/qelTweakPageRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace pc = qelParamCode;
using Amp = qelModelRig<float, 0, qelKeshAmplifier>;
using AmpD = qelModelRig<double, 1, qelKeshAmplifier>;
using Pre = qelModelRig<float, 0, pre_brennixKesh>;

}  // namespace

TEST(KeshPrepare, FeedbackFactorAndTransformer) {
  struct Case {
    float amount;
    double expected;
  };
  for (const Case& c : {Case{1, 0.675}, {-2, -1.35}, {std::numeric_limits<float>::quiet_NaN(), 0.3375}, {0, 0},
                        {1e-40f, 0}}) {
    AmpD r;
    for (int k : {kTubeLtpPositive, kTubeLtpNegative, kTubeOutput}) r.state().tubes[k].iUnityGain = 2006;
    r.state().nfbAmount = c.amount;
    r.model->prepare();
    EXPECT_NEAR(r.model->feedbackFactor(), c.expected, 1e-6) << c.amount;
    EXPECT_EQ(r.model->transformer().m_fMatching, 9000.0);
  }
}

TEST(KeshPrepare, ChannelWordsRecordsAndDesigns) {
  Amp r(32000.0f);
  r.state().cleanOn = 2006;
  r.state().presence = std::numeric_limits<float>::quiet_NaN();
  for (qelTubeStageParams& t : r.state().tubes) t.fSupplyScale = 3.0f;
  r.model->prepare();
  EXPECT_TRUE(r.model->channelActive(kAmpClean));
  EXPECT_FALSE(r.model->channelActive(kAmpDrive));
  EXPECT_EQ(r.state().ultraOn, 0);
  EXPECT_EQ(r.model->heldState().presence, 0.5f);
  for (const qelTubeStageParams& t : r.state().tubes) EXPECT_NEAR(t.fSupplyScale, 0.95f, 1e-6);
  // Clean filter 1 (18 kHz) capped at 0.49 fs.
  EXPECT_NEAR(r.model->cleanFilter(1).frequency, 15680.0f, 1e-2);
  EXPECT_NEAR(r.model->cleanFilter(0).outputGain, std::exp(-1.3 / 8.656), 1e-5);
  EXPECT_EQ(r.model->interstage(19).type, 9);
  // With no word on the flags stay.
  r.state().cleanOn = 0;
  r.model->unprepare();
  r.model->prepare();
  EXPECT_TRUE(r.model->channelActive(kAmpClean));
}

// Clean never runs the gate or V2A, V2B, V3A: their states do not advance.
TEST(KeshPath, CleanLeavesTheDrivePathAlone) {
  Amp r;
  r.model->setBool(pc::kThreeChannelClean, true);
  r.model->prepare();
  r.play(qelPluckedStringDI(8192, 44100.0));
  for (int k : {kTubeV2A, kTubeV2B, kTubeV3A}) EXPECT_EQ(r.model->tube(k).m_fPrevInput2x[0], 0.0f) << k;
  Amp fresh;
  fresh.model->setBool(pc::kThreeChannelClean, true);
  fresh.model->prepare();
  auto probe = [](const qelcDiodeGate<float, 0>& gate) {
    qelcDiodeGate<float, 0> g = gate;
    return g.process(0.25f, 0.25f, 0);
  };
  EXPECT_EQ(probe(r.model->noiseGate()), probe(fresh.model->noiseGate()));
  // The drive path does run them.
  Amp ultra;
  ultra.model->prepare();
  ultra.play(qelPluckedStringDI(8192, 44100.0));
  EXPECT_NE(ultra.model->tube(kTubeV2A).m_fPrevInput2x[0], 0.0f);
}

// V1A's input: the shaped input times 0.95 * 1.9 on the clean channel and 0.95 on the
// drive path. The first filter of the stage keeps the last two inputs it saw.
TEST(KeshPath, V1AInputGainByChannel) {
  const std::vector<double> di = qelPluckedStringDI(4096, 44100.0);
  struct Case {
    int32_t channelCode;
    double level;
  };
  for (const Case& c : {Case{pc::kThreeChannelClean, 0.95 * static_cast<double>(1.9f)},
                        {pc::kThreeChannelCrunch, 0.95},
                        {pc::kThreeChannelDrive, 0.95}}) {
    Amp r;
    r.model->setBool(c.channelCode, true);
    r.model->prepare();
    r.play(di);
    qelcSignalIO<float, 0> io;
    io.prepare(44100.0f, r.state().signalIO);
    float last = 0, before = 0;
    for (double x : di) {
      before = last;
      last = io.processInput(static_cast<float>(x), 0);
    }
    ASSERT_GT(std::fabs(last), 1e-4f);
    const qelcGenfilter<float, 0>& first = r.model->tube(kTubeV1A).m_voicingPre;
    EXPECT_EQ(first.x1[0], static_cast<float>(static_cast<double>(last) * c.level)) << c.channelCode;
    EXPECT_EQ(first.x2[0], static_cast<float>(static_cast<double>(before) * c.level)) << c.channelCode;
  }
}

// V2A, V2B and V3A run at twice the rate in the amplifier and at the base rate in the
// preamp: only the twice-rate step keeps its last grid signal.
TEST(KeshPath, DriveTriodeRatePerModel) {
  const std::vector<double> di = qelPluckedStringDI(4096, 44100.0);
  Amp amp;
  Pre pre;
  amp.model->prepare();
  pre.model->prepare();
  amp.play(di);
  pre.play(di);
  for (int k : {kTubeV2A, kTubeV2B, kTubeV3A}) {
    EXPECT_NE(amp.model->tube(k).m_fPrevInput2x[0], 0.0f) << k;
    EXPECT_EQ(pre.model->tube(k).m_fPrevInput2x[0], 0.0f) << k;
    EXPECT_NE(pre.model->tube(k).m_voicingPre.x1[0], 0.0f) << k << ": the preamp runs the stage";
  }
}

// With every channel off the crunch path plays: the same output as crunch selected.
TEST(KeshPath, NoChannelPlaysCrunch) {
  const std::vector<double> di = qelPluckedStringDI(8192, 44100.0);
  Amp none, crunch, ultra;
  none.model->setBool(pc::kThreeChannelDrive, false);
  crunch.model->setBool(pc::kThreeChannelCrunch, true);
  for (Amp* r : {&none, &crunch, &ultra}) r->model->prepare();
  const std::vector<float> a = none.play(di), b = crunch.play(di), c = ultra.play(di);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

// A transformer in bypass gives no pickup: after the loop has carried a signal, the tap
// stays 0 whatever the feedback amount, and the output stays bounded.
TEST(KeshPath, BypassedTransformerFeedsNothingBack) {
  qelExpectBypassFeedsNothingBack<Amp>("amp");
  qelExpectBypassFeedsNothingBack<Pre>("pre");
}

// The Noise Control before any prepare: the gate keeps a positive rate and stays finite.
TEST(KeshPath, NoiseControlBeforeThePrepare) {
  Amp r;
  ASSERT_EQ(r.model->setFloat(pc::kNoiseControl, 7.0f), 1);
  EXPECT_EQ(r.state().noiseGate.noiseControl, 7.0f);
  EXPECT_EQ(r.model->noiseGate().sampleRate(), 44100.0f);
  qelcDiodeGate<float, 0> g = r.model->noiseGate();
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(std::isfinite(g.process(0.3f, 0.3f, 0)));
  r.model->prepare();
  EXPECT_EQ(r.model->noiseGate().settings().noiseControl, 7.0f);
  ASSERT_EQ(r.model->setFloat(pc::kNoiseControl, std::numeric_limits<float>::quiet_NaN()), 1);
  EXPECT_TRUE(std::isnan(r.state().noiseGate.noiseControl));
  EXPECT_EQ(r.model->noiseGate().settings().noiseControl, 0.5f);
}

template <typename R>
void expectKeshPages(R& r) {
  qelTweakPageRecorder rec;
  ASSERT_EQ(r.model->addTweakPages(&rec), 1);
  const int32_t B = TWEAK_PAGE_BITMAP, U = TWEAK_PAGE_TUBE, S = TWEAK_PAGE_TONESTACK;
  auto tube = [](int k) { return static_cast<int64_t>(4 + 180 * k); };
  const char* const kArrow = "tweak_arrow_right.png";
  const char* const kGain = "tweak_gain.png";
  const char* const kMerge = "tweak_add_2.png";
  const qelTweakPageRow expected[] = {
      {U, "Triode (V1A)", tube(0), 1},          {S, "Tonestack Clean", 1624, 2},
      {B, "Crunch & Ultra Gain", -1, 2, kGain}, {B, "Clean Gain", -1, 3, kGain},
      {B, "", -1, 3, kArrow},                   {U, "Triode (V1B)", tube(1), 4},
      {B, "", -1, 5, kArrow},                   {U, "Triode (V2A)", tube(2), 5},
      {B, "", -1, 6, kArrow},                   {B, "", -1, 6, kArrow},
      {B, "", -1, 7, kArrow},                   {U, "Triode (V2B)", tube(3), 7},
      {B, "", -1, 8, kArrow},                   {S, "Tonestack Ultra", 1920, 8},
      {B, "", -1, 9, kArrow},                   {S, "Tonestack Crunch", 1772, 9},
      {B, "", -1, 10, kArrow},                  {B, "Ultra & Crunch Volume", -1, 10, kGain},
      {B, "", -1, 11, kArrow},                  {U, "Triode (V3A)", tube(4), 11},
      {B, "Channel merge", -1, 12, kMerge},     {U, "Triode (V3B)", tube(5), 13},
      {B, "Master Volume", -1, 14, kGain},      {U, "LTP (Positive input)", tube(6), 15},
      {U, "LTP (Negative input)", tube(7), 15}, {U, "Output stage", tube(8), 16},
      {TWEAK_PAGE_POWER_SUPPLY, "Power supply", 2100, 17},
      {TWEAK_PAGE_TRANSFORMER, "Output transformer", 2188, 17},
      {TWEAK_PAGE_NFB, "Feedback loop (NFB)", 2180, 17},
      {TWEAK_PAGE_SIGNAL_IO, "Signal input / output", 2348, 17},
  };
  qelExpectTweakPages(rec, &r.model->heldState(), sizeof(qelKeshParams), expected);
  qelExpectPentodeOnlyOnTheOutputStage(rec);
}

TEST(KeshTweak, PagesInColumns) {
  Amp a;
  expectKeshPages(a);
  Pre p;
  expectKeshPages(p);
}

// A plucked DI through every channel of both models, as a player would check it: a
// usable level, more gain louder in the clean channel while crunch and ultra already
// saturate (their level hardly moves), no NaN, no runaway.
template <typename R>
void expectChannelsPlay(const char* name) {
  const std::vector<double> di = qelPluckedStringDI(44100, 44100.0);
  double rmsOf[3][2] = {};
  const int32_t codes[kAmpChannels] = {pc::kThreeChannelClean, pc::kThreeChannelCrunch, pc::kThreeChannelDrive};
  for (int k : {kAmpClean, kAmpCrunch, kAmpDrive}) {
    const int32_t channel = codes[k];
    for (float gain : {2.0f, 10.0f}) {
      R r;
      r.model->setBool(channel, true);
      r.model->setFloat(pc::kGain1, gain);
      r.model->prepare();
      const std::vector<float> out = r.play(di);
      for (float v : out) ASSERT_TRUE(std::isfinite(v)) << name << " " << channel;
      const double rms = qelRms(out, 4410);
      EXPECT_GT(rms, 1e-4) << name << " " << channel << " " << gain;
      EXPECT_LT(qelSignalPeak(out), 1.5) << name << " " << channel << " " << gain;
      EXPECT_LT(qelRms(out, 39690), 2 * qelRms(out, 22050)) << "runaway " << name << " " << channel;
      rmsOf[k][gain > 5 ? 1 : 0] = rms;
    }
  }
  EXPECT_GT(rmsOf[kAmpClean][1], 1.1 * rmsOf[kAmpClean][0]) << name;
  for (int k : {kAmpCrunch, kAmpDrive}) {
    EXPECT_GT(rmsOf[k][1], 0.7 * rmsOf[k][0]) << name << " channel " << k;
    EXPECT_LT(rmsOf[k][1], 1.42 * rmsOf[k][0]) << name << " channel " << k;
  }
}

TEST(KeshSound, EveryChannelPlays) {
  expectChannelsPlay<Amp>("amp");
  expectChannelsPlay<Pre>("pre");
}

