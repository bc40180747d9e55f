// The Tarn preamp and power amp on the line's record: their defaults, the codes each
// answers, the power amp's feedback and bypass, their Tweak lists and a DI through each.

#include "qelTarnTestKit.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "modules/tarn/power_brennixTarn.h"
#include "modules/tarn/pre_brennixTarn.h"
#include "support/qelTweakPageRows.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

using Pre = qelTarnRig<float, 0, pre_brennixTarn>;
using PreD = qelTarnRig<double, 1, pre_brennixTarn>;
using Power = qelTarnRig<float, 0, power_brennixTarn>;
using PowerD = qelTarnRig<double, 1, power_brennixTarn>;

template <typename R>
double playedRms(R& r) {
  const auto out = r.play(qelPluckedStringDI(2 * 44100, 44100.0));
  for (auto v : out) EXPECT_TRUE(std::isfinite(v));
  return qelRms(out, 4410);
}

}  // namespace

// The preamp's record is the amplifier's but for a class-A-leaning output stage.
TEST(TarnPre, DefaultsAndCodes) {
  Pre p;
  qelTarnRig<float, 0> amp;
  EXPECT_STREQ(p.model->getTypeName(), "pre_brennixTarn");
  EXPECT_EQ(p.model->getCategory(), 0);
  EXPECT_EQ(p.model->getDefaultCabinet(), "");
  EXPECT_EQ(p.state().tubeOutput.fBiasClass, 0.25f);
  amp_brennixTarnState s = p.state();
  s.tubeOutput.fBiasClass = 0.99f;
  EXPECT_EQ(std::memcmp(&s, &amp.state(), sizeof s), 0);

  // The feedback network's pots are not the preamp's: presence and resonance are refused.
  const amp_brennixTarnState before = p.state();
  for (int32_t code : {pc::kAmpPresence, pc::kAmpResonance, pc::kReverbAmount}) {
    EXPECT_EQ(p.model->setFloat(code, 2.0f), 0) << code;
    float v = -1.0f;
    EXPECT_EQ(p.model->getFloat(code, &v), 0) << code;
  }
  EXPECT_EQ(std::memcmp(&before, &p.state(), sizeof before), 0);
  p.model->prepare();
  EXPECT_EQ(p.model->setFloat(pc::kGain2, 10.0f), 1);
  EXPECT_EQ(p.model->gainPot().blend(), 1.0f);
  EXPECT_EQ(p.state().fPresence, 5.0f) << "kept as stored";
}

// The preamp owns all eleven tube records of the line and prepares its supply as the
// amplifier does.
TEST(TarnPre, DryFactorAndSupply) {
  using S = amp_brennixTarnState;
  qelExpectDryFactorInRecords<PreD>({offsetof(S, tubeV1A), offsetof(S, tubeV1BSmall), offsetof(S, tubeV1BLarge),
                                     offsetof(S, tubeV2A), offsetof(S, tubeV2B), offsetof(S, tubeV5B),
                                     offsetof(S, tubeV5A), offsetof(S, tubeV3A), offsetof(S, tubeLtpPositive),
                                     offsetof(S, tubeLtpNegative), offsetof(S, tubeOutput)});
  for (float fs : {44100.0f, 96000.0f}) qelExpectSupplyRechargesFromEmpty<PreD>(fs);
}

TEST(TarnPre, TweakLabels) {
  Pre p;
  qelTweakPageRecorder pages;
  EXPECT_EQ(p.model->addTweakPages(&pages), 1);
  const qelTweakPageRow rows[] = {
      {TWEAK_PAGE_TUBE, "Input stage", 4, 1},        {TWEAK_PAGE_TUBE, "Triode smallcap", 184, 2},
      {TWEAK_PAGE_TUBE, "Triode largecap", 364, 2},  {TWEAK_PAGE_TUBE, "Triode", 552, 3},
      {TWEAK_PAGE_TUBE, "Triode", 732, 4},           {TWEAK_PAGE_TUBE, "Triode", 912, 5},
      {TWEAK_PAGE_TUBE, "Triode", 1092, 6},          {TWEAK_PAGE_BITMAP, "", -1, 7},
      {TWEAK_PAGE_TONESTACK, "Tonestack", 1992, 8},  {TWEAK_PAGE_BITMAP, "", -1, 9},
      {TWEAK_PAGE_TUBE, "Triode", 1272, 10},          {TWEAK_PAGE_TUBE, "LTP (Positive input)", 1452, 11},
      {TWEAK_PAGE_TUBE, "LTP (Negative input)", 1632, 11}, {TWEAK_PAGE_TUBE, "Output stage", 1812, 12},
      {TWEAK_PAGE_POWER_SUPPLY, "Power supply", 2156, 13}, {TWEAK_PAGE_TRANSFORMER, "Output transformer", 2244, 13},
      {TWEAK_PAGE_NFB, "Feedback loop (NFB)", 2236, 13},   {TWEAK_PAGE_SIGNAL_IO, "Signal input / output", 2332, 13},
  };
  qelExpectTweakPages(pages, &p.model->heldState(), sizeof(amp_brennixTarnState), rows);
}

// The preamp's feedback returns unshaped: the presence knobs stored in the record make
// no difference to its sound.
TEST(TarnPre, PresenceValuesDoNotShapeTheFeedback) {
  Pre a, b;
  b.state().fPresence = 0.0f;
  b.state().fResonance = 0.0f;
  a.model->prepare();
  b.model->prepare();
  const auto x = a.play(qelPluckedStringDI(8192, 44100.0));
  const auto y = b.play(qelPluckedStringDI(8192, 44100.0));
  EXPECT_EQ(x, y);
  EXPECT_GT(qelRms(x), 1e-4);
}

TEST(TarnPower, DefaultsOnTheLineRecord) {
  Power p;
  qelTarnRig<float, 0> amp;
  EXPECT_EQ(p.model->getCategory(), 2);
  EXPECT_STREQ(p.model->getTypeName(), "power_brennixTarn");
  const amp_brennixTarnState& s = p.state();
  EXPECT_TRUE(qelAllZero(&s.tubeV1A, 1452 - 4)) << "the eight preamp records are not written";
  EXPECT_EQ(s.signalIO.inputLevel, 10.0f);
  // Apart from those, the block is the amplifier's.
  amp_brennixTarnState t = amp.state();
  std::memset(&t.tubeV1A, 0, 1452 - 4);
  t.signalIO.inputLevel = 10.0f;
  EXPECT_EQ(std::memcmp(&t, &s, sizeof t), 0);

  // A reset keeps preamp records loaded earlier.
  std::memset(&p.state().tubeV2A, 0x5a, sizeof(qelTubeStageParams));
  p.model->resetPreset();
  const auto* b = reinterpret_cast<const uint8_t*>(&p.state().tubeV2A);
  for (size_t i = 0; i < sizeof(qelTubeStageParams); ++i) ASSERT_EQ(b[i], 0x5a) << i;
}

TEST(TarnPower, Codes) {
  Power p;
  EXPECT_EQ(qelReadFloat(*p.model, pc::kAmpPresence), 5.0f);
  EXPECT_EQ(qelReadFloat(*p.model, pc::kAmpResonance), 10.0f);
  EXPECT_EQ(qelReadFloat(*p.model, pc::kOutputLevel), 0.0f);
  p.model->prepare();
  struct Row {
    int32_t code;
    float value;
    double gain;
  };
  const Row rows[] = {{pc::kPowerOutput, 0.0f, std::exp(-30 / 8.656)},
                      {pc::kOutputLevel, 30.0f, 1.0},
                      {pc::kPowerOutput, 32.0f, std::exp(2 / 8.656)},
                      {pc::kOutputLevel, -32.0f, std::exp(-62 / 8.656)},
                      {pc::kPowerOutput, std::numeric_limits<float>::quiet_NaN(), std::exp(-29.5 / 8.656)}};
  for (const Row& row : rows) {
    EXPECT_EQ(p.model->setFloat(row.code, row.value), 1);
    EXPECT_NEAR(p.model->outputGain(), row.gain, 1e-5 * row.gain) << row.code << " " << row.value;
  }
  EXPECT_EQ(qelReadFloat(*p.model, pc::kOutputLevel), 0.5f);
  const amp_brennixTarnState before = p.state();
  for (int32_t code : {pc::kGain1, pc::kPowerDrive, pc::kClean, pc::kTypeA, pc::kBass, pc::kReverbAmount}) {
    EXPECT_EQ(p.model->setFloat(code, 3.0f), 0) << code;
    float v = -1.0f;
    EXPECT_EQ(p.model->getFloat(code, &v), 0) << code;
  }
  EXPECT_EQ(std::memcmp(&before, &p.state(), sizeof before), 0);
}

TEST(TarnPower, PrepareAndFeedback) {
  struct Row {
    float coefficient;
    double expected;  // with unity stages: 0.9 x 4.02 / 2 x n
  };
  const Row rows[] = {{1.0f, 1.809}, {0.0f, 0.0}, {-2.0f, -3.618}, {std::numeric_limits<float>::quiet_NaN(), 0.9045}};
  for (const Row& row : rows) {
    PowerD p;
    for (qelTubeStageParams* t : {&p.state().tubeLtpPositive, &p.state().tubeLtpNegative, &p.state().tubeOutput})
      t->iUnityGain = 2006;
    p.state().fNfbCoefficient = row.coefficient;
    p.model->prepare();
    EXPECT_NEAR(p.model->powerSection().nfbGain(), row.expected, 1e-9) << row.coefficient;
  }
  PowerD p;
  p.state().powerSupply.drainFactor = 0.0f;
  p.model->prepare();
  for (const qelTubeStageParams* t : {&p.state().tubeLtpPositive, &p.state().tubeLtpNegative, &p.state().tubeOutput})
    EXPECT_EQ(t->fSupplyScale, 0.95f);
  EXPECT_TRUE(qelAllZero(&p.state().tubeV1A, 1452 - 4));
  EXPECT_EQ(p.model->powerSupply().getSupplyLevel(), 0.0);
  p.play(std::vector<double>(500, 0.0));
  EXPECT_NEAR(p.model->powerSupply().getSupplyLevel(), 1.0 - std::pow(1.0 - 0.0008, 500), 1e-7);
}

// A bypassed transformer (matching 0) is the 20 Hz one-pole high-pass of the output
// stage's sample and feeds nothing back, even with the loop gain ten times the design
// value, also after the power amp has played.
TEST(TarnPower, BypassedTransformerFeedsNothingBack) {
  qelExpectLtpBypassIsTheHighpass<Power>(&amp_brennixTarnState::fNfbCoefficient);
  qelExpectLtpBypassIsTheHighpass<PowerD>(&amp_brennixTarnState::fNfbCoefficient);
}

TEST(TarnPower, PresenceBeforeFirstPrepare) {
  Power p;
  EXPECT_EQ(qelReadFloat(*p.model, pc::kAmpPresence), 5.0f);
  EXPECT_EQ(qelReadFloat(*p.model, pc::kAmpResonance), 10.0f);
  qelExpectPresenceBeforeFirstPrepare<Power>();
}

TEST(TarnPower, TweakPages) {
  Power p;
  qelTweakPageRecorder pages;
  EXPECT_EQ(p.model->addTweakPages(&pages), 1);
  const qelTweakPageRow rows[] = {
      {TWEAK_PAGE_TUBE, "LTP (Positive input)", 1452, 1}, {TWEAK_PAGE_TUBE, "LTP (Negative input)", 1632, 1},
      {TWEAK_PAGE_TUBE, "Output stage", 1812, 2},         {TWEAK_PAGE_POWER_SUPPLY, "Power supply", 2156, 3},
      {TWEAK_PAGE_TRANSFORMER, "Output transformer", 2244, 3}, {TWEAK_PAGE_NFB, "Feedback loop (NFB)", 2236, 3},
      {TWEAK_PAGE_SIGNAL_IO, "Signal input / output", 2332, 3},
  };
  qelExpectTweakPages(pages, &p.model->heldState(), sizeof(amp_brennixTarnState), rows);
}

TEST(TarnLine, DiThroughPreampAndPowerAmp) {
  Pre pre;
  pre.model->prepare();
  pre.model->setFloat(pc::kPowerOutput, 30.0f);
  EXPECT_GT(playedRms(pre), 1e-3);
  Power power;
  power.model->prepare();
  power.model->setFloat(pc::kPowerOutput, 30.0f);
  EXPECT_GT(playedRms(power), 1e-3);
}
