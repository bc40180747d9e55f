// The level editor's logic: the bound level and both arrays of either element type,
// rewritten under one hold of the engine lock per slider event.

#include "gui/tweak/editors/qelTweakDBLogic.h"
#include "qelTweakLogicTestKit.h"

#include <vector>

namespace {

using L = qelTweakDBLogic;

// The arrays start at 7 and 9, values that no level in these tests produces, so an element left
// unwritten can be told from a rewritten one. T is the element type of both arrays.
template <typename T>
struct LevelEditor {
  LevelEditor() : view(std::vector<qelTweakSliderForm>{L::kSlider}), logic(view) {}
  qelScriptedInput keys;
  qelTweakTestView view;
  L logic;
  float level = 0.0f;
  std::vector<T> gains = std::vector<T>(3, T(7));
  std::vector<T> inverse = std::vector<T>(3, T(9));
};

template <typename T>
class TweakDBLogic : public ::testing::Test {};
using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(TweakDBLogic, ElementTypes);

}  // namespace

TYPED_TEST(TweakDBLogic, SixDecibelsDoubleEveryGain) {
  using T = TypeParam;
  qelCountingModule module;
  LevelEditor<T> e;
  e.logic.set(&e.level, e.gains.data(), e.inverse.data(), 3, &module);
  EXPECT_EQ(e.view.value(L::kLevel), 0.0f);
  // Moving the slider stores the level alone; the arrays are rewritten by onLevelScroll.
  e.view.setSliderValue(L::kLevel, 6.0f);
  EXPECT_EQ(e.level, 6.0f) << "the level follows the slider";
  e.logic.onLevelScroll();
  // The gain is exp(dB / 8.656), so 6 dB gives about 2.00003. It is rounded to float before it is
  // stored, in double arrays too, which is why the comparisons can be exact.
  const float g = static_cast<float>(std::exp(6.0 / static_cast<double>(8.656f)));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e.gains[i], static_cast<T>(g));
    EXPECT_EQ(e.inverse[i], static_cast<T>(1.0f / g));
    EXPECT_NEAR(static_cast<double>(e.gains[i]), 2.0, 0.002);
    EXPECT_NEAR(static_cast<double>(e.inverse[i]), 0.5, 0.001);
  }
  // Taking the lock per element would let the engine run between two writes and see a mix of old
  // and new gains.
  EXPECT_EQ(module.locks, 1) << "one hold for the whole rewrite";
  EXPECT_EQ(module.lockDepth, 0);
}

TYPED_TEST(TweakDBLogic, OpeningClampsTheLevelAndLeavesTheArrays) {
  using T = TypeParam;
  const struct {
    float stored, after;
    int records;
  } rows[] = {{40.0f, 32.0f, 0}, {kNaN, 0.5f, 1}, {-50.0f, -32.0f, 0}};
  // Levels are limited to -32 to 32 without a message; a NaN becomes 0.5 and is logged once.
  for (const auto& row : rows) {
    LevelEditor<T> e;
    e.level = row.stored;
    qelTestLogRecorder log;
    // No module is passed here, so opening and Done must work without one.
    e.logic.set(&e.level, e.gains.data(), e.inverse.data(), 3);
    EXPECT_EQ(e.level, row.after);
    EXPECT_EQ(qelCheckRecords(log), row.records);
    e.logic.onDone();
    EXPECT_EQ(e.gains, std::vector<T>(3, T(7))) << "untouched until the slider moves";
    EXPECT_EQ(e.inverse, std::vector<T>(3, T(9)));
    EXPECT_EQ(e.view.modalResults, std::vector<int32_t>{1});
  }
}

TEST(TweakDBLogicPage, OnlyThePagesElementTypeIsWrittenAndCountZeroWritesNone) {
  qelScriptedInput keys;
  qelTweakTestView view(std::vector<qelTweakSliderForm>{L::kSlider});
  L logic(view);
  float level = 0.0f;
  std::vector<float> fg(2, 7.0f), fi(2, 9.0f);
  std::vector<double> dg(2, 7.0), di(2, 9.0);
  logic.set(&level, fg.data(), fi.data(), 2);
  // The second set() replaces the first binding, so the scroll must write the double arrays and
  // leave the float ones at 7.
  logic.set(&level, dg.data(), di.data(), 2);
  view.setSliderValue(L::kLevel, -6.0f);
  logic.onLevelScroll();
  EXPECT_EQ(fg, std::vector<float>(2, 7.0f));
  EXPECT_NEAR(dg[1], 0.5, 0.001);
  // With count 0 the level still moves to 12, while the gains keep the 0.5 from the -6 dB step.
  logic.set(&level, dg.data(), di.data(), 0);
  view.setSliderValue(L::kLevel, 12.0f);
  logic.onLevelScroll();
  EXPECT_EQ(level, 12.0f);
  EXPECT_NEAR(dg[1], 0.5, 0.001) << "count 0 changes only the level";
}

TEST(TweakDBLogicPage, CtrlGivesTheArraysWholeDecibels) {
  qelScriptedInput keys;
  qelTweakTestView view(std::vector<qelTweakSliderForm>{L::kSlider});
  L logic(view);
  float level = 0.0f;
  std::vector<float> g(1, 0.0f), i(1, 0.0f);
  logic.set(&level, g.data(), i.data(), 1);
  keys.ctrl = true;
  view.setSliderValue(L::kLevel, 6.6f);
  logic.onLevelScroll();
  // Ctrl cuts 6.6 down to 6 for the gains only; the stored level keeps its fraction.
  EXPECT_EQ(level, 6.6f);
  EXPECT_EQ(g[0], static_cast<float>(std::exp(6.0 / static_cast<double>(8.656f))));
}
