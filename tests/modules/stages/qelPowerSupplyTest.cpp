/*
 * Tests a supply whose level is drained by the output signal and recharged once per sample, with
 * its voltage read at four taps. A template fills the settings record, prepare turns the record
 * into per-sample rates and a tap corner, and the loops then call drain before recharge for one
 * channel at a time. Because prepare can write to the record it is given, the tests keep a named
 * copy and inspect it afterwards.
 */
#include "modules/stages/qelcPowerSupply.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

qelPowerSupplySettings templateRecord(int32_t index) {
  qelPowerSupplySettings r{};
  setPowerSupplyTemplate(index, &r);
  return r;
}

}  // namespace

TEST(PowerSupplyTemplates, TableAndCommonFields) {
  struct Row {
    int32_t index;
    float charge, drain;
  };
  // Template 0 is the ideal supply: it charges fully in one step and drains nothing. The others
  // charge slowly and differ in how hard the signal pulls on them.
  const Row rows[] = {{0, 1.0f, 0.0f},        {1, 0.0002f, 0.025f}, {2, 0.0002f, 0.01f},
                      {3, 0.0008f, 0.04f},    {4, 0.0008f, 0.02f},  {5, 0.0008f, 0.001f}};
  for (const Row& row : rows) {
    qelPowerSupplySettings r;
    // A non-zero fill shows which bytes the template writes: a field it skipped would fail its
    // check, and the reserved bytes must still hold the pattern.
    std::memset(&r, 0xab, sizeof r);
    setPowerSupplyTemplate(row.index, &r);
    EXPECT_EQ(r.templateIndex, row.index);
    EXPECT_EQ(r.chargeSpeed, row.charge);
    EXPECT_EQ(r.drainFactor, row.drain);
    EXPECT_EQ(r.startCharged, 0);
    EXPECT_EQ(r.capacitor, 15.0f);
    EXPECT_EQ(r.influenceValid, 2006);
    EXPECT_EQ(r.influence, 0.1f);
    EXPECT_EQ(r.reserved[0], 0xab) << "reserved bytes untouched";
  }
  qelPowerSupplySettings r = templateRecord(4);
  // Index 7 has no row in the table above. It is stored as given, and the speeds still read as
  // those of template 4, which filled the record before.
  setPowerSupplyTemplate(7, &r);
  EXPECT_EQ(r.templateIndex, 7);
  EXPECT_EQ(r.chargeSpeed, 0.0008f);
  EXPECT_EQ(r.drainFactor, 0.02f);
}

TEST(PowerSupply, UnusableCapacitorIsRepairedInTheCallersRecord) {
  for (float cap : {0.5f, 0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e-40f}) {
    qelPowerSupplySettings r = templateRecord(1);
    r.capacitor = cap;
    qelcPowerSupply<double, 1> s;
    s.prepare(44100.0, r);
    EXPECT_EQ(r.capacitor, 15.0f) << cap;
    // 62831.85 is 2 pi times 10000, so the repaired 15 uF capacitor works against 10 kOhm.
    EXPECT_NEAR(s.tapCorner(), 1.0 / (15e-6 * 62831.85), 1e-9);
    EXPECT_NEAR(s.tapCorner(), 1.061, 0.001);
  }
  qelPowerSupplySettings r = templateRecord(1);
  // The smallest value tested that is kept; 0.5 above is already replaced.
  r.capacitor = 1.0f;
  qelcPowerSupply<float, 0> s;
  s.prepare(44100.0f, r);
  EXPECT_EQ(r.capacitor, 1.0f);
}

TEST(PowerSupply, InfluenceAndDryFactor) {
  struct Row {
    int32_t templateIndex, valid;
    float influence;
    double expectInfluence, expectDry;
  };
  // Template 0 ignores the stored influence. In the others it counts only when the valid field is
  // 2006: 0.4 then gives a dry factor of 1 - 0.4 / 2 = 0.8, and NaN reads as 0.5. With 0 or 1
  // there, the pair is a fixed 0.25 and 0.75, which does not follow the halving rule.
  const Row rows[] = {{0, 2006, 0.4f, 0.0, 1.0},
                      {3, 0, 0.4f, 0.25, 0.75},
                      {3, 1, 0.4f, 0.25, 0.75},
                      {3, 2006, 0.4f, 0.4f, 1.0 - 0.4f / 2.0},
                      {3, 2006, std::numeric_limits<float>::quiet_NaN(), 0.5, 0.75}};
  for (const Row& row : rows) {
    qelPowerSupplySettings r = templateRecord(row.templateIndex);
    r.influenceValid = row.valid;
    r.influence = row.influence;
    qelcPowerSupply<float, 0> s;
    s.prepare(44100.0f, r);
    EXPECT_DOUBLE_EQ(s.getInfluence(), row.expectInfluence);
    EXPECT_DOUBLE_EQ(s.getDryFactor(), row.expectDry);
  }
}

TEST(PowerSupply, ChargeRateFollowsTheRate) {
  qelPowerSupplySettings r = templateRecord(1);
  qelcPowerSupply<double, 1> a, b;
  a.prepare(44100.0, r);
  b.prepare(176400.0, r);
  EXPECT_DOUBLE_EQ(a.chargeRate(), static_cast<double>(0.0002f));
  // Four times the rate needs a quarter of the step, 0.00005 instead of 0.0002, to charge in the
  // same time.
  EXPECT_DOUBLE_EQ(b.chargeRate(), a.chargeRate() / 4.0);
  EXPECT_DOUBLE_EQ(a.drainRate(), a.chargeRate() * static_cast<double>(0.025f));
  // No rate at all designs at 44100 Hz.
  qelcPowerSupply<double, 1> c;
  c.prepare(0.0, r);
  EXPECT_DOUBLE_EQ(c.chargeRate(), a.chargeRate());
}

// Silence charges the supply from empty to full, and every tap follows.
TEST(PowerSupply, SilenceChargesEveryTap) {
  qelPowerSupplySettings r = templateRecord(3);
  qelcPowerSupply<double, 1> s;
  s.prepare(44100.0, r);
  EXPECT_EQ(s.getSupplyLevel(), 0.0);
  double taps[4] = {};
  // Eight seconds is over fifty time constants of the 1.061 Hz tap corner, so even the slowest tap
  // has time to settle.
  for (int n = 0; n < 44100 * 8; ++n) {
    for (int k = 0; k < 4; ++k) taps[k] = s.getTapVoltage(k, 0);
    s.drain(0.0, 0);
    s.recharge(0);
  }
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(taps[k], 1.0, 1e-3) << k;
}

TEST(PowerSupply, IdealSupplyIsFullAfterOneRecharge) {
  qelPowerSupplySettings r = templateRecord(0);
  qelcPowerSupply<float, 0> s;
  s.prepare(48000.0f, r);
  s.drain(5.0f, 1);
  s.recharge(1);
  EXPECT_EQ(s.getTapVoltage(0, 1), 1.0f);
  for (int n = 0; n < 1000; ++n) {
    s.drain(10.0f, 1);
    s.recharge(1);
  }
  EXPECT_EQ(s.getTapVoltage(0, 1), 1.0f);
}

// A loud output pulls a sagging supply down; a quiet channel beside it stays full; the
// level never leaves 0..1.
TEST(PowerSupply, LoudOutputSagsItsOwnChannel) {
  qelPowerSupplySettings r = templateRecord(3);
  r.startCharged = 2006;
  qelcPowerSupply<double, 1> s;
  s.prepare(44100.0, r);
  EXPECT_EQ(s.getTapVoltage(0, 0), 1.0);
  EXPECT_EQ(s.getTapVoltage(3, 0), 1.0);
  for (int n = 0; n < 44100; ++n) {
    // About 351 Hz with a peak of 40, for one second.
    s.drain(std::sin(n * 0.05) * 40.0, 0);
    s.recharge(0);
    s.drain(0.0, 1);
    s.recharge(1);
  }
  const double loud = s.getTapVoltage(0, 0);
  EXPECT_LT(loud, 0.9);
  EXPECT_GE(loud, 0.0);
  EXPECT_EQ(s.getTapVoltage(0, 1), 1.0);
  s.drain(std::numeric_limits<double>::quiet_NaN(), 0);
  s.recharge(0);
  // A NaN level would fail this comparison, so it also proves that the bad sample did not stick.
  EXPECT_GE(s.getTapVoltage(0, 0), 0.0);
}
