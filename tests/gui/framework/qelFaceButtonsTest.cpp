// The face buttons a mask asks for, on the 18-pixel grid.

#include "gui/framework/panel/qelFaceButtons.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Flattens the buttons to "name@x,y:type " in list order, so one string comparison checks names,
// places, types and order. An empty list gives an empty string.
std::string describe(const std::vector<qelFaceButton>& buttons) {
  std::string s;
  for (const qelFaceButton& b : buttons)
    s += std::string(b.xrcName) + "@" + std::to_string(b.x) + "," + std::to_string(b.y) + ":" +
         std::to_string(b.type) + " ";
  return s;
}

}  // namespace

TEST(FaceButtons, MasksOnTheGrid) {
  struct Row {
    int32_t mask;
    int32_t x, y;
    bool perspective;
    const char* expected;
  };
  // From 674,5 the rows lie at 5, 23 and 41, and the second column at 674 + 18 = 692. Mask 43 is
  // 63 without 16 and 4: tweak and mono/stereo go, and the others keep their places. The
  // perspective style changes the types, not the grid.
  const Row rows[] = {
      {63, 674, 5, false,
       "IDS_ENABLE_MODULE@674,5:84 IDS_TWEAK@674,23:85 IDS_BUTTON_MONO_STEREO@674,41:80 IDS_LOAD_PRESET@692,23:81 "
       "IDS_SAVE_PRESET@692,41:82 "},
      {63, 674, 58, true,
       "IDS_ENABLE_MODULE@674,58:1 IDS_TWEAK@674,76:6 IDS_BUTTON_MONO_STEREO@674,94:7 IDS_LOAD_PRESET@692,76:8 "
       "IDS_SAVE_PRESET@692,94:9 "},
      {43, 674, 5, false, "IDS_ENABLE_MODULE@674,5:84 IDS_LOAD_PRESET@692,23:81 IDS_SAVE_PRESET@692,41:82 "},
      {40, 674, 5, false, "IDS_ENABLE_MODULE@674,5:84 "},
      {0, 674, 5, false, ""},
      {64 + 8, 674, 5, true, "IDS_NORMALIZE_INPUT@692,5:95 "},
  };
  for (const Row& r : rows)
    EXPECT_EQ(describe(qelFaceButtons::layout(r.mask, r.x, r.y, r.perspective)), r.expected) << "mask " << r.mask;
}

// Tweak is bit 16, so 63 becomes 63 - 16 = 47 where it is not allowed. 43 is 32 + 8 + 2 + 1, has
// no such bit and passes unchanged.
TEST(FaceButtons, TweakOnlyWhereTheEngineAllowsIt) {
  EXPECT_EQ(qelFaceButtons::allowed(63, false), 47);
  EXPECT_EQ(qelFaceButtons::allowed(63, true), 63);
  EXPECT_EQ(qelFaceButtons::allowed(43, false), 43);
}

TEST(FaceButtons, TipsOfBothStyles) {
  const auto plain = qelFaceButtons::layout(64, 0, 0, false);
  const auto perspective = qelFaceButtons::layout(64, 0, 0, true);
  // Stops the test before an empty list is indexed.
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_STREQ(plain[0].tip, "Normalize input.\nPress this button while generating xyz");
  EXPECT_STREQ(perspective[0].tip, "Normalize input");
  EXPECT_STREQ(qelFaceButtons::layout(32, 0, 0, false)[0].tip, "Enable or bypass this module.");
}
