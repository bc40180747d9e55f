// The power-section steps the models share: the feedback factor, the transformer's direct
// share and the transformer step with its feedback tap.

#include "modules/stages/qelPowerSection.h"
#include "modules/stages/qelStageRecordDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// numerator / ((1 + depth) boost gains) times the coefficient; a product of 0 or NaN
// leaves the numerator alone, the coefficient is made safe and held to -10..10.
TEST(FeedbackFactor, NormalisesByTheStageGains) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const float nanf = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    double numerator, boostDb, gains;
    float depth, coefficient;
    double expected;
  };
  const Case cases[] = {
      {0.9 * 4.02, 0, 2, 0, 1, 1.809},                                  // unity stage words, Tarn
      {0.9 * 6, 0, 2, 0, 1, 2.7},                                       // Fenmore
      {0.9 * 6, 0, 0.5, 0, -1, -10.8},                                  // a negative coefficient inverts
      {0.9 * 6, 0, 0, 0, 1, 5.4},                                       // a product of 0 counts as 1
      {0.9 * 6, 0, nan, 0, 1, 5.4},                                     // so does a NaN product
      {0.9 * 6, 0, 2, 0, nanf, 1.35},                                   // a NaN coefficient is 0.5
      {0.9 * 6, 0, 2, 0, 50, 27},                                       // held to 10
      {8, 6.5, 1, 1, 1, 8 / (2 * std::exp(6.5 / 8.656))},               // boost and depth
      {8, 6.5, 1, nanf, 2, 2 * 8 / (1.5 * std::exp(6.5 / 8.656))},      // a NaN depth is 0.5
  };
  for (const Case& c : cases) {
    const double f = qelFeedbackFactor(c.numerator, c.boostDb, c.gains, c.depth, c.coefficient);
    EXPECT_NEAR(f, c.expected, 1e-12 * std::fabs(c.expected) + 1e-15) << c.gains << " " << c.coefficient;
  }
}

// The share of the signal that bypasses the core is taken as stored from 0 to 1, which
// holds every value the editor and the defaults give; beyond, it acts as the nearer end.
TEST(TransformerSetup, HoldsTheDirectShareToZeroToOne) {
  const struct {
    float stored, taken;
  } cases[] = {{0.001f, 0.001f}, {0.05f, 0.05f}, {0.25f, 0.25f}, {1.0f, 1.0f},
               {1.0e9f, 1.0f},   {-1.0e30f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.5f}};
  for (const auto& c : cases) {
    qelTransformerSettings settings;
    setDefaultTransformerSettings(1, &settings);
    settings.fDirectContribution = c.stored;
    qelcTransformer<float, 0> f;
    qelcTransformer<double, 1> d;
    f.setup(44100.0f, settings, false, 0.1f);
    d.setup(44100.0, settings, false, 0.1f);
    EXPECT_EQ(f.m_fDirect, c.taken) << c.stored;
    EXPECT_EQ(d.m_fDirect, static_cast<double>(c.taken)) << c.stored;
  }
}

// A bypassed transformer (matching 0) is its 20 Hz one-pole high-pass and writes no
// pickup: a tap cleared by the owner stays 0 whatever the factor.
TEST(TransformerStep, BypassIsTheOnePoleAndLeavesTheTap) {
  qelTransformerSettings settings;
  setDefaultTransformerSettings(0, &settings);
  qelcTransformer<double, 1> t;
  t.setup(44100.0, settings, false, 0.1f);
  ASSERT_TRUE(t.m_bBypass);
  qelcGenfilter<double, 1> reference;
  reference.setHighpass(44100.0, 20.0, 0.5);
  double tap = 0.0;
  for (int i = 0; i < 2000; ++i) {
    const double x = std::sin(0.01 * i) + (i < 1000 ? 0.5 : -0.25);
    ASSERT_EQ(qelTransformerStep(t, x, 0, 0.7, tap, 5.0), qelFlush<double>(reference.processFirstOrder(x, 0))) << i;
    ASSERT_EQ(tap, 0.0) << i;
  }
}
