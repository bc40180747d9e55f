/*
 * Pins the colour arithmetic to exact results, first for single colours and then for whole
 * bitmaps. The tables feed one test body per row, and the bitmap tests build small uniform or
 * hand-set bitmaps, run one operation and read pixels back. Results are cut down to whole numbers,
 * not rounded, so 127.5 is expected as 127. Pixels are listed blue, green, red, alpha, while
 * wxColour takes red first.
 */
#include "gui/skin/qelColour.h"
#include "qelSkinTestUtil.h"

#include <gtest/gtest.h>

namespace {

// One colour and its expected form. A pure colour has value 0.5 and white has 1, a grey has
// saturation 0, but black is stored with saturation 1. Red has hue 1, not 0.
struct HsvRow {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // be unique in its table.
  const char* name;
  wxColour colour;
  float hue, saturation, value;
};

class RgbToHsv : public ::testing::TestWithParam<HsvRow> {};

TEST_P(RgbToHsv, GivesTheProgramsHsvForm) {
  const HsvRow& row = GetParam();
  // The start value -1 lies outside the expected range, so an output left unwritten fails the
  // test.
  float h = -1, s = -1, v = -1;
  qelRgbToHsv(row.colour, &h, &s, &v);
  EXPECT_FLOAT_EQ(h, row.hue);
  EXPECT_FLOAT_EQ(s, row.saturation);
  EXPECT_FLOAT_EQ(v, row.value);
}

TEST_P(RgbToHsv, ComesBackUnchanged) {
  const HsvRow& row = GetParam();
  float h, s, v;
  qelRgbToHsv(row.colour, &h, &s, &v);
  EXPECT_EQ(qelHsvToRgb(h, s, v), row.colour);
}

TEST(RgbToHsvRounding, HueIsRoundedOnce) {
  float h, s, v;
  qelRgbToHsv(wxColour(240, 30, 200), &h, &s, &v);
  // The largest channel is red 240 and the range is 240 - 30 = 210. Green minus blue is -170, and
  // -170/210 + 6 equals 5 + 40/210. The exact compare catches a second rounding, which
  // EXPECT_FLOAT_EQ would let pass.
  EXPECT_EQ(h, 0.865079343f);  // (5 + 40/210) / 6 to the nearest float
}

INSTANTIATE_TEST_SUITE_P(
    Primaries, RgbToHsv,
    ::testing::Values(HsvRow{"black", wxColour(0, 0, 0), 0.0f, 1.0f, 0.0f},
                      HsvRow{"white", wxColour(255, 255, 255), 0.0f, 0.0f, 1.0f},
                      HsvRow{"grey128", wxColour(128, 128, 128), 0.0f, 0.0f, 128.0f / 255.0f},
                      HsvRow{"red", wxColour(255, 0, 0), 1.0f, 1.0f, 0.5f},
                      HsvRow{"green", wxColour(0, 255, 0), 1.0f / 3.0f, 1.0f, 0.5f},
                      HsvRow{"blue", wxColour(0, 0, 255), 2.0f / 3.0f, 1.0f, 0.5f},
                      HsvRow{"yellow", wxColour(255, 255, 0), 1.0f / 6.0f, 1.0f, 0.5f},
                      HsvRow{"cyan", wxColour(0, 255, 255), 0.5f, 1.0f, 0.5f},
                      HsvRow{"magenta", wxColour(255, 0, 255), 5.0f / 6.0f, 1.0f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// The functions under test share one signature, so a row can carry the function itself as a
// pointer.
struct ColourFnRow {
  const char* name;
  wxColour (*fn)(wxColour, float);
  wxColour colour;
  float amount;
  wxColour expected;
};

class ColourFunctions : public ::testing::TestWithParam<ColourFnRow> {};

TEST_P(ColourFunctions, ExactResult) {
  const ColourFnRow& row = GetParam();
  EXPECT_EQ(row.fn(row.colour, row.amount), row.expected);
}

// The pink row traced: hue 0.865 + 0.45 wraps to 0.315, which times 6 is 1.890, between yellow at
// 1 and green at 2. Green is then the top 240, blue the bottom 30, and red 30 + 210 x 0.1095 = 53.
// The 1e30 row guards against wrapping by repeated subtraction: 1e30 - 1 is still 1e30 in a float,
// so such a loop would not end.
INSTANTIATE_TEST_SUITE_P(
    Rows, ColourFunctions,
    ::testing::Values(
        ColourFnRow{"adjust_red_minus_half", qelAdjustColour, wxColour(255, 0, 0), -0.5f, wxColour(191, 95, 95)},
        ColourFnRow{"adjust_red_plus_half", qelAdjustColour, wxColour(255, 0, 0), 0.5f, wxColour(255, 0, 0)},
        ColourFnRow{"adjust_white_plus_half", qelAdjustColour, wxColour(255, 255, 255), 0.5f, wxColour(255, 191, 191)},
        ColourFnRow{"adjust_grey_plus_005", qelAdjustColour, wxColour(128, 128, 128), 0.05f, wxColour(134, 127, 127)},
        ColourFnRow{"adjust_black_stays", qelAdjustColour, wxColour(0, 0, 0), 0.7f, wxColour(0, 0, 0)},
        ColourFnRow{"adjust_zero_keeps_blue", qelAdjustColour, wxColour(0, 0, 255), 0.0f, wxColour(0, 0, 255)},
        ColourFnRow{"shift_hue_red_to_green", qelShiftHue, wxColour(255, 0, 0), 1.0f / 3.0f, wxColour(0, 255, 0)},
        ColourFnRow{"shift_value_grey_to_white", qelShiftValue, wxColour(128, 128, 128), 1.0f, wxColour(255, 255, 255)},
        ColourFnRow{"huge_hue_shift_ends", qelShiftHue, wxColour(255, 0, 0), 1e30f, wxColour(255, 0, 0)},
        // A hue rounded to single precision only once keeps every channel.
        ColourFnRow{"shift_hue_zero_keeps_pink", qelShiftHue, wxColour(240, 30, 200), 0.0f, wxColour(240, 30, 200)},
        ColourFnRow{"shift_hue_pink_to_green", qelShiftHue, wxColour(240, 30, 200), 0.45f, wxColour(53, 240, 30)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourMix, WeightsAreNotClamped) {
  // The weight belongs to the first colour: 255 x 0.5 = 127.5, cut to 127.
  EXPECT_EQ(qelMixColours(wxColour(255, 255, 255), wxColour(0, 0, 0), 0.5f), wxColour(127, 127, 127));
  EXPECT_EQ(qelMixColours(wxColour(1, 2, 3), wxColour(4, 5, 6), 1.0f), wxColour(1, 2, 3));
  EXPECT_EQ(qelMixColours(wxColour(1, 2, 3), wxColour(4, 5, 6), 0.0f), wxColour(4, 5, 6));
  // Weight 2 gives the second colour weight -1: 400 - 100 = 300. Only the result is limited, to
  // 255.
  EXPECT_EQ(qelMixColours(wxColour(200, 200, 200), wxColour(100, 100, 100), 2.0f), wxColour(255, 255, 255));
  EXPECT_EQ(qelAddColours(wxColour(100, 100, 100), wxColour(64, 64, 64), -1.0f), wxColour(36, 36, 36));
}

TEST(HsvToRgb, PureRedFromHalfValue) {
  // Hue 0 gives red just as hue 1 does, although the conversion from red yields 1.
  EXPECT_EQ(qelHsvToRgb(0.0f, 1.0f, 0.5f, 1.0f), wxColour(255, 0, 0));
  // The last argument scales the result: 255 x 0.5 x 0.5 = 63.75, cut to 63.
  EXPECT_EQ(qelHsvToRgb(0.0f, 0.0f, 0.5f, 0.5f), wxColour(63, 63, 63));
}

TEST(ShiftHsl, NoShiftKeepsEveryGrey) {
  qelBitmap b(256, 1);
  // Runs through the 256 grey levels, since a rounding slip on the way to HSV and back might touch
  // only a few of them.
  for (int a = 0; a < 256; ++a) put(b, a, 0, grey(static_cast<uint8_t>(a), 77));
  std::string before = bytesOf(b);
  b.shiftHsl(0.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_EQ(bytesOf(b), before);
}

TEST(ShiftHsl, ValueAndSaturationShifts) {
  qelBitmap b(3, 1);
  put(b, 0, 0, grey(128, 9));
  put(b, 1, 0, grey(0));
  put(b, 2, 0, {0, 0, 255, 255});  // red
  // The copy must be taken before b is shifted, so that both shifts start from the same pixels.
  qelBitmap c(b);
  b.shiftHsl(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(at(b, 0, 0), grey(255, 9));  // alpha stays
  c.shiftHsl(0.0f, -1.0f, 0.0f, 1.0f);
  EXPECT_EQ(at(c, 1, 0), grey(0));    // black stays black
  // Red's stored value is 0.5, and 0.5 x 255 = 127.5 is cut to 127.
  EXPECT_EQ(at(c, 2, 0), grey(127));  // red turns into the grey of its stored value
}

TEST(Invert, TwiceRestoresAndFailedBitmapReportsFalse) {
  qelBitmap b = solid(2, 2, {1, 2, 3, 4});
  ASSERT_TRUE(b.invert());
  // Colour channels become 255 minus themselves, while alpha 4 stays.
  EXPECT_EQ(at(b, 1, 1), (Px{254, 253, 252, 4}));
  ASSERT_TRUE(b.invert());
  EXPECT_EQ(at(b, 1, 1), (Px{1, 2, 3, 4}));
  qelBitmap failed(0, 0);
  EXPECT_FALSE(failed.invert());
}

TEST(Relief, MapAroundMidGrey) {
  qelBitmap uniform = solid(3, 3, grey(90, 10));
  uniform.makeRelief(0.0f, 0.5f);
  // With no pixel above or below the mean, the map is flat at 127, the level that applyRelief
  // treats as no change.
  EXPECT_EQ(at(uniform, 1, 1), grey(127, 10));

  qelBitmap b = solid(2, 1, grey(100));
  put(b, 1, 0, grey(180));  // mean 140: pixel 1 is 40 above
  b.makeRelief(0.0f, 0.5f);
  // 40 above the mean, times 0.5, is 20: 127 + 20 = 147. The other pixel lies 40 below and gets
  // 127 - 20 = 107.
  EXPECT_EQ(at(b, 1, 0), grey(147));
  EXPECT_EQ(at(b, 0, 0), grey(107));
}

// The face is grey 100 and gains the relief level minus 127: relief 200 gives 100 + 73 = 173, and
// relief 0 gives -27, held at 0.
struct ReliefRow {
  const char* name;
  Px relief;
  uint8_t expected;
};

class ApplyRelief : public ::testing::TestWithParam<ReliefRow> {};

TEST_P(ApplyRelief, AddsTheWeightedOffset) {
  qelBitmap face = solid(2, 2, grey(100, 33));
  qelBitmap relief = solid(2, 2, GetParam().relief);
  face.applyRelief(&relief);
  EXPECT_EQ(at(face, 1, 1), grey(GetParam().expected, 33));
}

INSTANTIATE_TEST_SUITE_P(Rows, ApplyRelief,
                         ::testing::Values(ReliefRow{"mid_grey_unchanged", grey(127), 100},
                                           ReliefRow{"relief_200_adds_73", grey(200), 173},
                                           ReliefRow{"alpha_zero_adds_nothing", grey(200, 0), 100},
                                           ReliefRow{"dark_relief_clamps", grey(0), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Shares its name with the table test, but googletest runs the rows under Rows/ApplyRelief, so the
// two suites stay apart.
TEST(ApplyRelief, OtherSizeLeavesTheFaceUnchanged) {
  qelBitmap face = solid(2, 2, grey(100));
  qelBitmap relief = solid(3, 2, grey(200));
  face.applyRelief(&relief);
  face.applyRelief(nullptr);
  EXPECT_EQ(at(face, 0, 0), grey(100));
}

TEST(TintRect, FillAndPartialTint) {
  qelBitmap b = solid(3, 3, grey(200, 0));
  b.tintRect(wxColour(0, 0, 0), 0, 0, 2, 2, 0.75f);
  // 200 x (1 - 0.75) + 0 x 0.75 = 50. The tint also raises alpha from 0 to 255, and the far corner
  // at 2, 2 is left out.
  EXPECT_EQ(at(b, 1, 1), grey(50, 255));
  EXPECT_EQ(at(b, 2, 2), grey(200, 0));
  b.tintRect(wxColour(10, 20, 30), 0, 0, 10000, 10000, 1.0f);
  EXPECT_EQ(at(b, 2, 2), (Px{30, 20, 10, 255}));
  b.tintRect(wxColour(1, 1, 1), -5, -5, 1, 1, 1.0f);  // negative edges start at 0
  EXPECT_EQ(at(b, 0, 0), grey(1));
}

}  // namespace
