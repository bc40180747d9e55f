/*
 * Pins the results of small numeric helpers at ordinary values and at the edges: zero, negatives,
 * denormals, infinity and NaN. Fixed fallbacks are compared exactly, while results of logarithms
 * and powers mostly get a tolerance. The decibel helpers are checked in both directions, since a
 * level converted to decibels and back must return to its start.
 */
#include "framework/qelNumeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(SafeFloat, EdgeValues) {
  EXPECT_EQ(qelSafeFloat(0.0f), 0.0f);
  // Negative zero compares equal to zero, so only signbit can show that the sign survives.
  EXPECT_TRUE(std::signbit(qelSafeFloat(-0.0f)));
  EXPECT_EQ(qelSafeFloat(1e-40f), 0.0f);   // denormal
  EXPECT_EQ(qelSafeFloat(1e-38f), 0.0f);   // also denormal in single precision
  EXPECT_EQ(qelSafeFloat(FLT_MIN), FLT_MIN);
  EXPECT_EQ(qelSafeFloat(-3.5f), -3.5f);
  // Infinity of either sign and NaN all become 0.5; the sign is lost.
  EXPECT_EQ(qelSafeFloat(std::numeric_limits<float>::infinity()), 0.5f);
  EXPECT_EQ(qelSafeFloat(-std::numeric_limits<float>::infinity()), 0.5f);
  EXPECT_EQ(qelSafeFloat(std::numeric_limits<float>::quiet_NaN()), 0.5f);
}

TEST(SwitchWord, OnlyExactly2006IsOn) {
  for (int32_t v : {1, -1, 2005, 2007, 0}) EXPECT_FALSE(qelIsOn(v)) << v;
  EXPECT_TRUE(qelIsOn(2006));
  // Starting from 7, neither on nor off, shows that the setter overwrites whatever was there and
  // returns the value stored.
  int32_t field = 7;
  EXPECT_EQ(qelSetOn(field, true), 2006);
  EXPECT_EQ(field, 2006);
  EXPECT_EQ(qelSetOn(field, false), 0);
  EXPECT_EQ(field, 0);
}

TEST(Decibel, UsesFactor8656) {
  EXPECT_EQ(qelLinearToDb(1.0f), 0.0);
  EXPECT_DOUBLE_EQ(qelLinearToDb(2.0f), std::log(2.0) * 8.656);
  EXPECT_DOUBLE_EQ(qelLinearToDb(10.0f), std::log(10.0) * 8.656);
  EXPECT_DOUBLE_EQ(qelLinearToDb(0.5f), -qelLinearToDb(2.0f));
  // With the textbook factor these would be about 6.02 and exactly 20; here they are about 5.99988
  // and 19.93.
  EXPECT_LT(qelLinearToDb(2.0f), 6.0);
  EXPECT_LT(qelLinearToDb(10.0f), 20.0);
  // The floor is finite, not minus infinity. NaN fails every ordered comparison, so a guard of the
  // form x <= 0 would let it through.
  for (float x : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) EXPECT_EQ(qelLinearToDb(x), -FLT_MAX);
}

TEST(Decibel, BackToLinear) {
  EXPECT_EQ(qelDbToLinear(0.0f), 1.0);
  EXPECT_GT(qelDbToLinear(6.0f), 2.0);
  EXPECT_GT(qelDbToLinear(20.0f), 10.0);
  EXPECT_DOUBLE_EQ(qelDbToLinear(-20.0f), 1.0 / qelDbToLinear(20.0f));
  // The floor from qelLinearToDb converts back to exactly zero, so silence survives the round
  // trip.
  EXPECT_EQ(qelDbToLinear(-FLT_MAX), 0.0);
  EXPECT_EQ(qelDbToLinear(std::numeric_limits<float>::quiet_NaN()), 0.0);
  // Dividing by x makes the tolerance relative, holding 0.001 and 1000 to the same accuracy
  // despite the narrowing to float.
  for (float x : {0.001f, 0.5f, 1.0f, 3.0f, 1000.0f})
    EXPECT_NEAR(qelDbToLinear(static_cast<float>(qelLinearToDb(x))) / x, 1.0, 1e-6) << x;
}

// The worked value that tells the system's decibel from the textbook one: 6 dB is a factor
// of 2.0000272 here and 10^(6/20) = 1.9952623 there, 2.4e-3 apart; both ways, every precision.
TEST(Decibel, SixDecibelsIsTheSystemsFactorNotTheTextbooks) {
  static_assert(QEL_DB_FACTOR == 8.656);
  static_assert(QEL_DB_FACTOR_SINGLE == 8.656f);
  EXPECT_NEAR(qelDbToLinear(6.0f), 2.0000272, 1e-7);
  EXPECT_NEAR(qelDbToLinear(6.0f) / std::pow(10.0, 6.0 / 20.0) - 1.0, 2.388e-3, 1e-6);
  EXPECT_NEAR(qelDbGain(6.0), 2.0000272, 1e-7);
  // Floats near 2 lie about 2.4e-7 apart, hence the wider tolerance than for double.
  EXPECT_NEAR(qelDbGain(6.0f), 2.0000272f, 1e-6f);
  EXPECT_NEAR(qelLinearToDb(2.0f), 5.9998820, 1e-7);
  EXPECT_NEAR(20.0 * std::log10(2.0) - qelLinearToDb(2.0f), 0.0207179, 1e-7);
}

TEST(Parallel, PositiveOperandsOnly) {
  EXPECT_DOUBLE_EQ(qelParallel(2.0f, 2.0f), 1.0);
  EXPECT_DOUBLE_EQ(qelParallel(1000.0f, 1000.0f), 500.0);
  EXPECT_EQ(qelParallel(0.0f, 5.0f), 1.0);
  EXPECT_EQ(qelParallel(-1.0f, 5.0f), 1.0);
  EXPECT_EQ(qelParallel(5.0f, 0.0f), 1.0);
  // The form a*b/(a+b) would give infinity over infinity, which is NaN; with reciprocals the
  // infinite operand contributes 0 and 5 remains.
  EXPECT_DOUBLE_EQ(qelParallel(std::numeric_limits<float>::infinity(), 5.0f), 5.0);
}

TEST(Parallel, CallersPrecisionFallsBackToOneOhm) {
  EXPECT_DOUBLE_EQ(qelParallelOf(150000.0, 1000000.0), 130434.78260869565);
  EXPECT_FLOAT_EQ(qelParallelOf(2.0f, 2.0f), 1.0f);
  EXPECT_EQ(qelParallelOf(0.0, 5.0), 1.0);
  // The sum, 3, is positive, so each operand has to be tested by itself; the bare formula would
  // give -10/3.
  EXPECT_EQ(qelParallelOf(5.0f, -2.0f), 1.0f);
}

// The pots of the models: a gain pot (0.15), a lead gain pot (0.3) and the gate's 0.05.
TEST(PotTaper, EndsAndMiddle) {
  struct Row {
    double base, x, expected;
  };
  // The rows fit base^(2 - 2x): 0.15 gives 0.0225 at 0, 0.15 at the middle and 1 at the top, so
  // the low end never reaches zero.
  const Row rows[] = {{0.15, 1.0, 1.0}, {0.15, 0.0, 0.0225}, {0.3, 0.0, 0.09}, {0.05, 0.0, 0.0025},
                      {0.3, 0.001, std::pow(0.3, 1.998)}, {0.15, 0.5, 0.15}};
  for (const Row& r : rows) EXPECT_NEAR(qelPotTaper(r.base, r.x), r.expected, 1e-12) << r.base << " " << r.x;
}

