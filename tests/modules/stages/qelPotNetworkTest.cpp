/*
 * Checks the pot split and the presence network against corners and gains worked out from their
 * resistor and capacitor values. Each test loads components, lets the object derive its filters,
 * then reads the derived numbers or runs samples through it. The split follows each setPosition,
 * while the presence fields are written directly and need an update before the results are read.
 */
#include "framework/qelNumeric.h"
#include "modules/stages/qelcPresence.h"
#include "modules/stages/qelcSignalSplit.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SignalSplit, GainPotWithBrightCapacitor) {
  qelcSignalSplit<double, 1> s;
  s.setup(44100.0, 1e6, 270e-12, 0.5, -1.0, -1.0, 0);
  // At 0.5 the 1 MOhm pot forms two 500 kOhm legs, 250 kOhm in parallel, which with 270 pF gives
  // 2357.9 Hz.
  EXPECT_NEAR(s.filter().frequency, 1.0 / (6.283 * 250000.0 * 270e-12), 1e-6);
  EXPECT_NEAR(s.filter().frequency, 2357.9, 0.05);
  EXPECT_DOUBLE_EQ(s.blend(), 0.5);
  EXPECT_FALSE(s.isMuted());
  s.setPosition(0.001);
  EXPECT_TRUE(s.isMuted());
  s.setPosition(0.0011);
  EXPECT_FALSE(s.isMuted());
  // Fully up: the degenerate network passes its input unchanged.
  s.setPosition(1.0);
  EXPECT_DOUBLE_EQ(s.blend(), 1.0);
  EXPECT_LT(s.filter().outputGain, 1e-3);
  for (double x : {0.3, -0.7, 0.01}) EXPECT_EQ(s.process(x, 0), x);
  // Beyond the end: the blend stays clamped at 1.
  s.setPosition(1.5);
  EXPECT_DOUBLE_EQ(s.blend(), 1.0);
  // Halfway: DC sees the divider ratio, the top passes through the capacitor.
  s.setPosition(0.5);
  double dc = 0, top = 0;
  for (int n = 0; n < 20000; ++n) dc = s.process(1.0, 1);
  // Alternating signs are a tone at half the sample rate, far above the corner, where the bare
  // divider would give only 0.5.
  for (int n = 0; n < 200; ++n) top = s.process(n % 2 ? 1.0 : -1.0, 0);
  EXPECT_NEAR(dc, 0.5, 1e-3);
  EXPECT_GT(std::fabs(top), 0.85);
}

// Type 1: direct share Ra / (R + R2), filtered share Rb / (Rb + R2).
TEST(SignalSplit, DividerShares) {
  qelcSignalSplit<float, 0> s;
  s.setup(48000.0f, 1e6f, 1e-9f, 0.25f, 1e5f, -1.0f, 1);
  EXPECT_FLOAT_EQ(s.directShare(), 250000.0f / 1100000.0f);
  EXPECT_FLOAT_EQ(s.filteredShare(), 750000.0f / 850000.0f);
  // 250 kOhm parallel to 750 + 100 kOhm is about 193 kOhm, a corner near 824 Hz.
  const float rx = qelParallelOf(250000.0f, 850000.0f);
  EXPECT_NEAR(s.filter().frequency, 1.0f / (6.283f * rx * 1e-9f), 0.01f);
  float y = 0;
  for (int n = 0; n < 48000; ++n) y = s.processDivider(1.0f, 0);
  EXPECT_NEAR(y, s.directShare() + s.filteredShare(), 1e-4f) << "DC passes both shares";
}

TEST(Presence, FirstModelsComponents) {
  qelcPresence<double, 1> p;
  p.m_sampleRate = 44100.0;
  p.m_r1 = 1350;
  p.m_r2 = 33000;
  p.m_presencePot = 10000;
  p.m_c1 = static_cast<double>(2.2e-7f);
  p.m_resonancePot = 1e6;
  p.m_c2 = static_cast<double>(1e-8f);
  // Before the first update the network passes its input.
  EXPECT_EQ(p.process(0.25, 0), 0.25);
  p.m_presencePosition = 10;
  p.m_resonancePosition = 10;
  p.update();
  EXPECT_NEAR(std::exp(p.presenceSection().gainDb / 8.656), 0.16214, 1e-5);
  EXPECT_NEAR(p.presenceSection().gainDb, -15.75, 0.01);
  EXPECT_NEAR(p.presenceSection().frequency, 535.9, 0.05);
  EXPECT_NEAR(p.resonanceSection().gainDb, -29.76, 0.01);
  EXPECT_NEAR(p.resonanceSection().frequency, 495.4, 0.05);
  EXPECT_NEAR(p.resonanceSection().dryGain, 0.032126, 1e-6);
  p.m_presencePosition = 0;
  p.m_resonancePosition = 25;  // clamped to 10
  p.update();
  EXPECT_NEAR(p.presenceSection().gainDb, 0.0, 1e-9);
  EXPECT_NEAR(p.presenceSection().dryGain, 1.0, 1e-12);
  // With presence at 0 the lower leg is 33000 plus 1350 parallel to 10000, about 34189 Ohm of
  // 1034189: some -29.51 dB against -29.76 above, so the presence position moves the resonance
  // gain too.
  EXPECT_NEAR(p.resonanceSection().gainDb, 8.656 * std::log(33000.0 + 1350.0 * 10000.0 / 11350.0) -
                                               8.656 * std::log(1e6 + 33000.0 + 1350.0 * 10000.0 / 11350.0),
              1e-6);
}
