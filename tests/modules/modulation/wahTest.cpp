// The wah: block and codes, the mode switch and Amount rule, the sweep tables, the four
// ways the position moves, and the sound.

#include "modules/modulation/wah.h"
#include "engine/qelParamCodes.h"
#include "qelModulationTestKit.h"

#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

template <typename T, int P>
using Rig = qelModulationRig<wah, T, P>;
using DRig = Rig<double, 1>;

int32_t getI(DRig& r, int32_t code) {
  int32_t v = -99;
  EXPECT_EQ(r.module->getInt(code, &v), 1) << code;
  return v;
}

// Runs n silent samples (the position moves in every mode but SMART and AUTO).
void idle(DRig& r, size_t n) { r.play(std::vector<double>(n, 0.0)); }

}  // namespace

TEST(Wah, DefaultsAndCodes) {
  DRig r;
  EXPECT_STREQ(r.module->getTypeName(), "wah");
  EXPECT_EQ(r.module->getCategory(), 5);
  EXPECT_EQ(r.module->getChunkSize(), 112);
  EXPECT_EQ(r.module->getDefaultChannels(), 1);
  const int32_t codes[] = {pc::kWahMinFrequency, pc::kWahMinQ,   pc::kWahMaxFrequency, pc::kWahMaxQ, pc::kAmount,
                           pc::kWahPosition,     pc::kOvertones, pc::kMix,             pc::kWahMix};
  const float values[] = {200, 1.5f, 1500, 1.6f, 2, 2, 0, 100, 100};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(r.get(codes[k]), values[k]) << codes[k];
  EXPECT_EQ(getI(r, pc::kWahResponse), 0);
  EXPECT_EQ(getI(r, pc::kWahMode), 0);
  float v = 3.0f;
  // The first band's gain has no use in a wah: not answered.
  EXPECT_EQ(r.module->getFloat(pc::kEqGain[0], &v), 0);
  EXPECT_EQ(r.module->setFloat(pc::kEqGain[0], 1.0f), 0);
  EXPECT_EQ(v, 3.0f);

  // Mix: both codes, NaN stored as given.
  r.module->setFloat(pc::kWahMix, 30.0f);
  EXPECT_NEAR(r.module->wetGain(), 0.3, 1e-7);
  EXPECT_NEAR(r.module->dryGain(), 0.7, 1e-7);
  r.module->setFloat(pc::kMix, std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(r.module->state().mix));
  EXPECT_EQ(r.get(pc::kWahMix), 0.5f);
  EXPECT_NEAR(r.module->wetGain(), 0.005, 1e-9);
  EXPECT_NEAR(r.module->dryGain(), 0.995, 1e-9);

  // A reset writes the defaults and keeps the reserved tail.
  r.module->state().reserved[10] = 5;
  r.module->state().amountAuto = 1.0f;
  r.module->OnSetPreset(nullptr, 0);
  EXPECT_EQ(r.module->state().amountAuto, 7.0f);
  EXPECT_EQ(r.module->state().reserved[10], 5);
}

TEST(Wah, ModeSwitchAndAmount) {
  DRig r;
  r.module->prepare();
  r.module->state().amountMidi = 5.0f;
  r.module->setInt(pc::kWahMode, 1);
  EXPECT_EQ(r.module->sweepPosition(0), 0.5);
  EXPECT_EQ(r.module->sweepPosition(1), 0.5);
  EXPECT_NEAR(r.module->midiPosition(), 0.5, 1e-7);
  EXPECT_EQ(r.get(pc::kAmount), 5.0f);

  r.module->setInt(pc::kWahMode, 2);  // SMART
  r.module->setFloat(pc::kWahPosition, 3.0f);
  EXPECT_EQ(r.module->state().amountSmart, 3.0f);
  EXPECT_EQ(r.module->state().amountBpm, 2.0f);
  EXPECT_NEAR(r.module->smartCoefficient(), 3e-4, 1e-9);
  r.module->setInt(pc::kWahMode, 0);
  EXPECT_EQ(r.get(pc::kAmount), 2.0f);

  // AUTO keeps the directions; back to BPM resets positions and directions.
  idle(r, 50000);  // BPM runs past the top: direction -1
  EXPECT_EQ(r.module->sweepDirection(0), -1.0);
  r.module->setInt(pc::kWahMode, 3);
  EXPECT_EQ(r.module->sweepDirection(0), -1.0);
  EXPECT_EQ(r.module->sweepPosition(0), 0.0);
  EXPECT_NEAR(r.module->autoGain(), 28.0, 1e-6);
  r.module->setInt(pc::kWahMode, 0);
  EXPECT_EQ(r.module->sweepDirection(0), 1.0);
  EXPECT_EQ(r.module->sweepDirection(1), 1.0);
  EXPECT_EQ(r.module->sweepPosition(0), 0.0);

  // A mode outside the four: stored, Amount reads 0 and stores nothing, the block passes.
  r.module->setInt(pc::kWahMode, 7);
  EXPECT_EQ(getI(r, pc::kWahMode), 7);
  EXPECT_EQ(r.get(pc::kAmount), 0.0f);
  r.module->setFloat(pc::kAmount, 9.0f);
  EXPECT_EQ(r.module->state().amountBpm, 2.0f);
  const auto x = qelModulationTone<double>(500, 44100.0f);
  EXPECT_EQ(r.play(x), x);

  DRig fast(88200.0f);
  fast.module->setFloat(pc::kAmount, 9.9f);
  EXPECT_NEAR(fast.module->bpmRate(), 0.00005, 1e-10);
}

TEST(Wah, SweepTables) {
  DRig r;
  r.module->prepare();
  const double f0 = 200, df = 1.3, q0 = 0.9 * 1.5 + 1, dq = (0.9 * 0.1) / 1000;
  const struct {
    int k;
    double f, q;
  } entries[] = {{0, f0, q0}, {500, f0 + 500 * df, q0 + 500 * dq}, {999, 1500 - df, 0.9 * 1.6 + 1 - dq}};
  for (const auto& e : entries) {
    qelcGenfilter<double, 1> main(1, 44100), over(1, 44100);
    main.applySettings({static_cast<float>(e.f), 0, static_cast<float>(e.q), -3, 4});
    over.applySettings({static_cast<float>(2 * e.f), 0, static_cast<float>(e.q), -3, 7});
    EXPECT_NEAR(r.module->sweepEntry(e.k).b0, main.c0, 1e-6) << e.k;
    EXPECT_NEAR(r.module->sweepEntry(e.k).a1, main.d1, 1e-5) << e.k;
    EXPECT_NEAR(r.module->overtoneEntry(e.k).b0, over.c0, 1e-5) << e.k;
    EXPECT_NEAR(r.module->overtoneEntry(e.k).a2, over.d2, 1e-5) << e.k;
  }
  // Band-pass: 0 dB level and Q a quarter.
  r.module->setInt(pc::kWahResponse, 1);
  qelcGenfilter<double, 1> bp(1, 44100);
  bp.applySettings({200, 0, static_cast<float>(0.25 * q0), 0, 7});
  EXPECT_NEAR(r.module->sweepEntry(0).b0, bp.c0, 1e-6);
  // The lower corner frequency rebuilds at once.
  r.module->setFloat(pc::kWahMinFrequency, 400.0f);
  qelcGenfilter<double, 1> moved(1, 44100);
  moved.applySettings({400, 0, static_cast<float>(0.25 * q0), 0, 7});
  EXPECT_NEAR(r.module->sweepEntry(0).a1, moved.d1, 1e-6);
}

TEST(Wah, PositionByMode) {
  // BPM: a full cycle in 4.5351 / (amount + 0.1) s at 44.1 and 176.4 kHz, exactly 1 at the top.
  for (float rate : {44100.0f, 176400.0f}) {
    DRig r(rate);
    r.module->prepare();
    const double cycle = 4.5351 / 2.1 * rate;
    const auto half = static_cast<size_t>(cycle / 2);
    idle(r, half - 20);
    EXPECT_GT(r.module->sweepPosition(0), 0.99) << rate;
    EXPECT_EQ(r.module->sweepDirection(0), 1.0);
    idle(r, 40);
    EXPECT_EQ(r.module->sweepDirection(0), -1.0) << rate;
    idle(r, half - 40);
    EXPECT_LT(r.module->sweepPosition(0), 0.01) << rate;
    idle(r, 40);
    EXPECT_EQ(r.module->sweepDirection(0), 1.0) << rate;
  }
  // MIDI: 0 to 10 takes 2000 samples, whatever the rate.
  for (float rate : {44100.0f, 176400.0f}) {
    DRig r(rate);
    r.module->setInt(pc::kWahMode, 1);
    r.module->prepare();
    r.module->setFloat(pc::kWahPosition, 10.0f);
    idle(r, 1990);
    EXPECT_LT(r.module->sweepPosition(0), 0.996);
    idle(r, 20);
    EXPECT_NEAR(r.module->sweepPosition(0), 1.0, 0.0005);
  }
  // AUTO: a loud input carries the position past 1; the output stays finite.
  DRig a;
  a.module->setInt(pc::kWahMode, 3);
  a.module->prepare();
  const auto loud = a.play(std::vector<double>(8000, 0.9));
  EXPECT_GT(a.module->sweepPosition(0), 1.0);
  EXPECT_TRUE(qelAllFinite(loud));
  // SMART: in silence the position sinks by 0.99999 per sample.
  DRig s;
  s.module->setInt(pc::kWahMode, 2);
  s.module->prepare();
  s.play(qelModulationTone<double>(20000, 44100.0f));
  idle(s, 100000);  // the detector dies away
  const double before = s.module->sweepPosition(0);
  ASSERT_GT(before, 0.0);
  const double dir = s.module->sweepDirection(0);
  idle(s, 1);
  EXPECT_NEAR(s.module->sweepPosition(0), before * static_cast<double>(0.99999f), 1e-12);
  EXPECT_EQ(s.module->sweepDirection(0), dir);
}

TEST(Wah, MixZeroAndSound) {
  const auto x = qelModulationTone<double>(20000, 44100.0f);
  DRig dry;
  dry.module->setFloat(pc::kMix, 0.0f);
  dry.module->prepare();
  EXPECT_EQ(dry.play(x), x);

  for (float rate : {44100.0f, 176400.0f}) {
    DRig r(rate);
    r.module->setFloat(pc::kAmount, 10.0f);
    r.module->setFloat(pc::kOvertones, 5.0f);
    r.module->prepare();
    const auto tone = qelModulationTone<double>(static_cast<size_t>(rate), rate);
    qelExpectSweepHeard(tone, r.play(tone), rate, 0.2, 3.0);
  }
}
