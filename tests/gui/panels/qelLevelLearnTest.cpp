/*
 * Drives the level-learning countdown by hand, one tick() at a time, and checks the peak
 * conversion separately. A press starts a run of learning ticks that ends in a single release,
 * after which ticks are idle; a cancel or a release click ends it early.
 */
#include "gui/panels/utility/qelLevelLearn.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

TEST(LevelLearn, PressGives49StepsThenReleasesOnTick50) {
  qelLevelLearn learn;
  EXPECT_TRUE(learn.click(true));
  int steps = 0;
  for (int tick = 1; tick <= 49; ++tick) steps += learn.tick() == qelLevelLearn::Tick::Learn ? 1 : 0;
  EXPECT_EQ(steps, 49);
  EXPECT_EQ(learn.tick(), qelLevelLearn::Tick::Release);
  EXPECT_EQ(learn.tick(), qelLevelLearn::Tick::Idle);
  // The resting value is -1, not 0.
  EXPECT_EQ(learn.countdown(), -1);
  EXPECT_EQ(learn.tick(), qelLevelLearn::Tick::Idle);
}

TEST(LevelLearn, KnobEventOrReleaseStopsLearning) {
  qelLevelLearn learn;
  learn.click(true);
  learn.tick();
  learn.cancel();
  EXPECT_EQ(learn.tick(), qelLevelLearn::Tick::Idle);
  learn.click(true);
  EXPECT_FALSE(learn.click(false));
  EXPECT_EQ(learn.tick(), qelLevelLearn::Tick::Idle);
  EXPECT_FALSE(learn.learning());
}

TEST(LevelLearn, PressAgainStartsAfresh) {
  qelLevelLearn learn;
  learn.click(true);
  for (int i = 0; i < 30; ++i) learn.tick();
  learn.click(true);
  // The 30 ticks had used up part of the countdown; the second press restores all 50.
  EXPECT_EQ(learn.countdown(), 50);
}

TEST(LevelLearn, AdjustFromPeak) {
  const struct {
    float peak;
    bool learned;
    float adjust;
  } rows[] = {
      {-6.0f, true, 6.0f},   {40.0f, true, -32.0f},  {32.5f, true, -32.0f}, {-40.0f, true, 32.0f},
      {0.0f, true, 0.0f},    {-FLT_MAX, false, 7.0f}, {NAN, false, 7.0f},    {-INFINITY, false, 7.0f},
      {INFINITY, false, 7.0f},
  };
  // The adjust is the negated peak held within -32 to 32: -6 gives 6, and 40 gives -32. Peaks that
  // are not finite, or are -FLT_MAX, return false and must leave the caller's 7 untouched.
  for (const auto& r : rows) {
    float adjust = 7.0f;  // the level adjust before the step
    EXPECT_EQ(qelLevelLearn::adjustFromPeak(r.peak, &adjust), r.learned) << r.peak;
    EXPECT_FLOAT_EQ(adjust, r.adjust) << r.peak;
  }
}

}  // namespace
