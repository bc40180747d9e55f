/*
 * Drives the analyser cycle tick by tick with made-up sample sources and checks when it analyses,
 * which levels it shows, how it averages them and how it cleans bad samples. A source is a
 * callable that fills the buffer the cycle hands it. The display is read only once an analysis has
 * run, so the tests first tick up to that point. Countdown, mean and display carry over from tick
 * to tick, so the order of the calls within a test matters.
 */
#include "gui/panels/utility/qelAnalyserCycle.h"

#include "support/qelTestLogRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr int kN = qelAnalyserCycle::kLength;

qelAnalyserCycle::Source constant(float v) {
  return [v](float* dst, int32_t count) {
    for (int32_t i = 0; i < count; ++i) dst[i] = v;
  };
}

// The sine makes exactly bin whole periods in kN samples, so the tone falls on one bin and not
// between two.
qelAnalyserCycle::Source sineOnBin(int bin, float amplitude) {
  return [=](float* dst, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
      dst[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * bin * i / kN));
  };
}

// Ticks until the first analysis; the tick number on which it ran.
int ticksUntilAnalysis(qelAnalyserCycle& a, const qelAnalyserCycle::Source& s, bool slow = false) {
  // The cap ends the loop when no analysis ever comes; the longest wait expected below is 30
  // ticks.
  for (int tick = 1; tick <= 100; ++tick)
    if (a.tick(true, true, slow, false, s)) return tick;
  return -1;
}

TEST(AnalyserCycle, FirstAnalysisOnTick30ThenEveryTickOrTenth) {
  auto a = std::make_unique<qelAnalyserCycle>();
  EXPECT_EQ(ticksUntilAnalysis(*a, constant(0.0f)), 30);
  EXPECT_EQ(ticksUntilAnalysis(*a, constant(0.0f)), 1);
  EXPECT_EQ(ticksUntilAnalysis(*a, constant(0.0f), true), 1);  // the countdown was loaded with 1
  // The slow flag acts when the countdown is reloaded, so the ten ticks show only after an
  // analysis that itself ran slow.
  EXPECT_EQ(ticksUntilAnalysis(*a, constant(0.0f), true), 10);
}

TEST(AnalyserCycle, InactiveOrHiddenHoldsTheCountdownThen14Ticks) {
  auto a = std::make_unique<qelAnalyserCycle>();
  for (int i = 0; i < 50; ++i) {
    // Even i clears the second flag and odd i the first, so the two are never set together. A
    // fresh cycle needs 30 ticks, so reading 14 after the first call shows that the countdown is
    // set and not just frozen.
    EXPECT_FALSE(a->tick(i % 2 == 0, i % 2 == 1, false, false, constant(0.0f)));
    EXPECT_EQ(a->countdown(), 14);
  }
  EXPECT_EQ(ticksUntilAnalysis(*a, constant(0.0f)), 14);
}

TEST(AnalyserCycle, SilenceReadsTheFloorEverywhere) {
  auto a = std::make_unique<qelAnalyserCycle>();
  ticksUntilAnalysis(*a, constant(0.0f));
  for (int j = 0; j < qelAnalyserCycle::kBins; ++j) ASSERT_EQ(a->display()[j], -192.0f) << j;
}

TEST(AnalyserCycle, UnitSineOnABinReads60Db) {
  auto a = std::make_unique<qelAnalyserCycle>();
  ticksUntilAnalysis(*a, sineOnBin(100, 1.0f));
  // ln 1024 is 6.931, times 8.656 gives 59.999, so this and the next check agree.
  EXPECT_NEAR(a->display()[100], 8.656 * std::log(1024.0), 0.05);
  EXPECT_NEAR(a->display()[100], 60.0, 0.05);
  EXPECT_LT(a->display()[300], -100.0f);  // far from the tone the Hann window leaves little
  ticksUntilAnalysis(*a, sineOnBin(100, 0.5f));
  EXPECT_NEAR(a->display()[100], 60.0 - 8.656 * std::log(2.0), 0.05);
}

TEST(AnalyserCycle, MeanOfTheLevelsInDb) {
  auto a = std::make_unique<qelAnalyserCycle>();
  for (int tick = 0; tick < 29; ++tick) a->tick(true, true, false, true, sineOnBin(100, 1.0f));
  ASSERT_TRUE(a->tick(true, true, false, true, sineOnBin(100, 1.0f)));
  ASSERT_TRUE(a->tick(true, true, false, true, sineOnBin(100, 0.5f)));
  EXPECT_EQ(a->meanCount(), 2);
  // The levels are 60 and 54, so their mean is 57. Averaging the amplitudes to 0.75 would give
  // about 57.5 and fail.
  EXPECT_NEAR(a->display()[100], 60.0 - 0.5 * 8.656 * std::log(2.0), 0.05);
  a->restartMean();
  EXPECT_EQ(a->meanCount(), 0);
  ASSERT_TRUE(a->tick(true, true, false, true, sineOnBin(100, 0.5f)));
  EXPECT_NEAR(a->display()[100], 60.0 - 8.656 * std::log(2.0), 0.05);
}

TEST(AnalyserCycle, BadSamplesLogOncePerKindWithACount) {
  qelTestLogRecorder log;
  auto a = std::make_unique<qelAnalyserCycle>();
  ticksUntilAnalysis(*a, constant(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(a->lastCleaned().nans, kN);
  EXPECT_EQ(log.count(QEL_LOG_BUG, "Number was NAN (4096 values)"), 1);
  EXPECT_EQ(log.rows().size(), 1u);
  for (int j = 0; j < qelAnalyserCycle::kBins; ++j) ASSERT_TRUE(std::isfinite(a->display()[j]));

  auto mixed = [](float* dst, int32_t count) {
    for (int32_t i = 0; i < count; ++i) dst[i] = 0.0f;
    dst[0] = std::numeric_limits<float>::quiet_NaN();
    dst[1] = std::numeric_limits<float>::infinity();
    dst[2] = std::numeric_limits<float>::denorm_min();
    dst[3] = -std::numeric_limits<float>::infinity();
  };
  // The two infinities of opposite sign share one message, hence its count of 2.
  ASSERT_TRUE(a->tick(true, true, false, false, mixed));
  EXPECT_EQ(log.count(QEL_LOG_BUG, "Number was NAN (1 values)"), 1);
  EXPECT_EQ(log.count(QEL_LOG_BUG, "Number was not finite (2 values)"), 1);
  EXPECT_EQ(log.count(QEL_LOG_BUG, "Number was denormal (1 values)"), 1);
  float values[4] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::denorm_min(), -2.0f};
  qelAnalyserCycle::clean(values, 4);
  EXPECT_EQ(values[0], 0.5f);
  EXPECT_EQ(values[1], 0.5f);
  EXPECT_EQ(values[2], 0.0f);
  EXPECT_EQ(values[3], -2.0f);
}

TEST(AnalyserCycle, LevelRangeFollowsTheOffset) {
  float low = 0.0f, high = 0.0f;
  // The offset moves both ends down and keeps the span of 96: -96 - 20 is -116 and 0 - 20 is -20.
  qelAnalyserCycle::levelRange(20.0f, &low, &high);
  EXPECT_EQ(low, -116.0f);
  EXPECT_EQ(high, -20.0f);
  qelAnalyserCycle::levelRange(0.0f, &low, &high);
  EXPECT_EQ(low, -96.0f);
  EXPECT_EQ(high, 0.0f);
}

}  // namespace
