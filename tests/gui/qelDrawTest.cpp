/*
 * Pins the shape drawing of bitmaps pixel by pixel: lines, filled blocks, bevels and frames, a
 * corner fade, colour averages and single points. Tests start from a small, mostly uniform bitmap,
 * draw, and read rows back through redRow. Many use an odd alpha such as 17 or 33 to show that a
 * call leaves alpha alone. Coordinates far outside, up to the int limits, must be clipped; where a
 * call has no check after it, the test only needs it to return.
 */
#include "qelSkinTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> redRow(const qelBitmap& b, int y, int from, int to) {
  std::vector<int> v;
  // Both ends are included, and index 2 is red in the blue, green, red, alpha order.
  for (int x = from; x <= to; ++x) v.push_back(at(b, x, y)[2]);
  return v;
}

struct LineRow {
  const char* name;
  float x0, y0, x1, y1;
  std::vector<int> row10;  // columns 9..14 of row 10
  std::vector<int> row11;
};

class DrawLine : public ::testing::TestWithParam<LineRow> {};

TEST_P(DrawLine, WhiteOnBlack) {
  const LineRow& row = GetParam();
  qelBitmap b = solid(20, 20, grey(0, 17));
  b.drawLine(row.x0, row.y0, row.x1, row.y1, wxColour(255, 255, 255), 1.0f);
  EXPECT_EQ(redRow(b, 10, 9, 14), row.row10);
  EXPECT_EQ(redRow(b, 11, 9, 14), row.row11);
  EXPECT_EQ(at(b, 10, 10)[3], 17);  // alpha untouched
}

// The half-pixel row traced: the point at 10.5 puts half of 255 on columns 10 and 11, 127 each.
// The next, at 11.5, brings column 11 to 127 + 128 x 0.5 = 191 and column 12 to 127. The end at
// 12.5 is not drawn, just as column 13 stays black in the first row.
INSTANTIATE_TEST_SUITE_P(
    Rows, DrawLine,
    ::testing::Values(
        LineRow{"whole_length_leaves_end_undrawn", 10, 10, 13, 10, {0, 255, 255, 255, 0, 0}, {0, 0, 0, 0, 0, 0}},
        LineRow{"half_pixel_offset_antialiases", 10.5f, 10, 12.5f, 10, {0, 127, 191, 127, 0, 0}, {0, 0, 0, 0, 0, 0}},
        LineRow{"equal_end_points_draw_nothing", 11, 10, 11, 10, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        LineRow{"no_number_draws_nothing", 10, 10, NAN, 10, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawLine, EdgesAtWholeCoordinatesAreNotDrawn) {
  qelBitmap b = solid(8, 8, grey(0));
  std::string before = bytesOf(b);
  b.drawLine(0, 0, 7, 0, wxColour(255, 255, 255), 1.0f);
  b.drawLine(0, 0, 0, 7, wxColour(255, 255, 255), 1.0f);
  // Opacity 0 must leave the bytes as they are, even on a line that crosses the bitmap.
  b.drawLine(-50, 3, 100, 3.5f, wxColour(255, 255, 255), 0.0f);
  EXPECT_EQ(bytesOf(b), before);
  b.drawLine(-50, 3, 100, 3, wxColour(255, 255, 255), 1.0f);  // clipped, not refused
  EXPECT_EQ(at(b, 3, 3)[0], 255);
}

TEST(DrawPolyline, TwoPointsEqualOneShiftedLine) {
  qelBitmap a = solid(20, 20, grey(0)), b = solid(20, 20, grey(0));
  const float pts[] = {5.5f, 5.0f, 8.5f, 6.0f};
  // The last two arguments are added to the points: 5.5 + 2 = 7.5 and 5 + 3 = 8, the start of the
  // line below.
  a.drawPolyline(2, pts, wxColour(200, 100, 50), 0.8f, 2, 3);
  b.drawLine(7.5f, 8.0f, 10.5f, 9.0f, wxColour(200, 100, 50), 0.8f);
  EXPECT_EQ(bytesOf(a), bytesOf(b));
  std::string before = bytesOf(a);
  a.drawPolyline(1, pts, wxColour(255, 255, 255), 1.0f, 0, 0);
  // With a count of 0 the null point list must not be read.
  a.drawPolyline(0, nullptr, wxColour(255, 255, 255), 1.0f, 0, 0);
  EXPECT_EQ(bytesOf(a), before);
}

struct FillRow {
  const char* name;
  // Right and bottom are not part of the block: left 2, right 4 fills columns 2 and 3. A clip of
  // four times -1 means no clip, but a right clip of -2 is a real limit and leaves nothing.
  int left, top, right, bottom, clipLeft, clipTop, clipRight, clipBottom;
  int firstX, lastX, firstY, lastY;  // the filled block; firstX > lastX for none
};

class FillRect : public ::testing::TestWithParam<FillRow> {};

TEST_P(FillRect, FillsExactlyTheBlock) {
  const FillRow& r = GetParam();
  qelBitmap b = solid(20, 60, {0, 0, 0, 33});
  b.fillRect(wxColour(9, 8, 7), r.left, r.top, r.right, r.bottom, r.clipLeft, r.clipTop,
             r.clipRight, r.clipBottom);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 20; ++x) {
      bool in = x >= r.firstX && x <= r.lastX && y >= r.firstY && y <= r.lastY;
      // ASSERT stops at the first wrong pixel; EXPECT could report up to 1200.
      ASSERT_EQ(at(b, x, y), in ? (Px{7, 8, 9, 33}) : (Px{0, 0, 0, 33})) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FillRect,
    ::testing::Values(FillRow{"clip_box", 5, 50, 20, 60, 3, 3, 10, 100, 5, 9, 50, 59},
                      FillRow{"no_clip", 2, 3, 4, 5, -1, -1, -1, -1, 2, 3, 3, 4},
                      FillRow{"left_beyond_right", 8, 3, 4, 5, -1, -1, -1, -1, 1, 0, 0, -1},
                      FillRow{"clip_right_minus_2", 2, 3, 4, 5, -1, -1, -2, -1, 1, 0, 0, -1},
                      FillRow{"negative_origin", -5, -5, 2, 2, -1, -1, -1, -1, 0, 1, 0, 1},
                      FillRow{"beyond_edges", 18, 58, 100, 100, -1, -1, -1, -1, 18, 19, 58, 59},
                      FillRow{"extremes", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, -1, -1, -1, -1,
                              0, 19, 0, 59}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BevelFrame, FourByFourGradients) {
  qelBitmap b = solid(4, 4, grey(0));
  b.drawBevelFrame(wxRect(0, 0, 4, 4), wxColour(100, 100, 100), false);
  // The top edge starts at 100 + 64 = 164 and loses 8 a pixel. The right edge starts at 100 - 32 =
  // 68 and falls by 8 as well.
  EXPECT_EQ(redRow(b, 0, 0, 3), (std::vector<int>{164, 156, 148, 68}));
  EXPECT_EQ(redRow(b, 1, 0, 3), (std::vector<int>{156, 0, 0, 60}));
  EXPECT_EQ(redRow(b, 2, 0, 3), (std::vector<int>{148, 60, 52, 52}));
  // The bottom edge lies at y + height - 2, here row 2, so the last row of the rectangle stays
  // free.
  EXPECT_EQ(redRow(b, 3, 0, 3), (std::vector<int>{0, 0, 0, 0}));
}

TEST(BevelFrame, InvertedSwapsAndShortRectsUseTheRowAbove) {
  qelBitmap b = solid(4, 4, grey(0));
  b.drawBevelFrame(wxRect(0, 0, 4, 4), wxColour(100, 100, 100), true);
  // Inverted, the corner gets 100 - 64 = 36 instead of 164.
  EXPECT_EQ(at(b, 0, 0)[2], 36);

  qelBitmap two = solid(4, 4, grey(0));
  two.drawBevelFrame(wxRect(0, 1, 4, 2), wxColour(100, 100, 100), false);
  EXPECT_EQ(redRow(two, 2, 0, 3), (std::vector<int>{0, 0, 0, 0}));  // second row untouched
  // With height 2 the bottom edge falls on row 1 + 2 - 2 = 1 and overwrites the top edge there.
  EXPECT_EQ(at(two, 1, 1)[2], 60);                                   // bottom edge over top row

  qelBitmap one = solid(4, 4, grey(0));
  one.drawBevelFrame(wxRect(0, 2, 4, 1), wxColour(100, 100, 100), false);
  EXPECT_EQ(at(one, 1, 1)[2], 60);  // lands on the row above

  qelBitmap outside = solid(4, 4, grey(0));
  outside.drawBevelFrame(wxRect(-3, -3, 100, 100), wxColour(100, 100, 100), false);
  outside.drawFrame(wxRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), wxColour(1, 1, 1));
}

TEST(Frame, OneColourOnTheBevelEdges) {
  qelBitmap b = solid(4, 4, grey(0));
  b.drawFrame(wxRect(0, 0, 4, 4), wxColour(7, 7, 7));
  EXPECT_EQ(redRow(b, 0, 0, 3), (std::vector<int>{7, 7, 7, 7}));
  EXPECT_EQ(redRow(b, 1, 0, 3), (std::vector<int>{7, 0, 0, 7}));
  EXPECT_EQ(redRow(b, 2, 0, 3), (std::vector<int>{7, 7, 7, 7}));
  EXPECT_EQ(redRow(b, 3, 0, 3), (std::vector<int>{0, 0, 0, 0}));
}

// An amount of 64 takes 64, then 56 from the top and left edges, and adds 32, then 40 on the right
// and bottom. Edges that meet add up: the corner is 128 - 64 - 64 = 0, and the pixel below it 128
// - 56 + 32 = 104. A negative amount swaps light and dark.
struct ShadeRow {
  const char* name;
  int amount;
  std::vector<int> row0, row1;
};

class ShadeBevel : public ::testing::TestWithParam<ShadeRow> {};

TEST_P(ShadeBevel, ThreeByThreeOnGrey128) {
  qelBitmap b = solid(3, 3, grey(128));
  b.shadeBevel(wxRect(0, 0, 3, 3), GetParam().amount);
  EXPECT_EQ(redRow(b, 0, 0, 2), GetParam().row0);
  EXPECT_EQ(redRow(b, 1, 0, 2), GetParam().row1);
  EXPECT_EQ(redRow(b, 2, 0, 2), (std::vector<int>{128, 128, 128}));
}

INSTANTIATE_TEST_SUITE_P(Rows, ShadeBevel,
                         ::testing::Values(ShadeRow{"darken_top_left", 64, {0, 72, 160}, {104, 168, 168}},
                                           ShadeRow{"lighten_top_left", -128, {255, 240, 64}, {176, 48, 48}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShadeBevel, RectanglesOutsideAreClipped) {
  qelBitmap b = solid(3, 3, grey(128));
  b.shadeBevel(wxRect(-2, -2, 4, 4), 64);
  b.shadeBevel(wxRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), 64);
  b.shadeBevel(wxRect(2, 2, 50, 50), 64);
  EXPECT_EQ(at(b, 2, 2)[2], 0);  // top and left edges both darken the corner
  // After clipping, the first box has its right edge in column 1, starting at +32 in row 0. The
  // second box ends left of the bitmap and the third starts at column 2, so neither reaches this
  // pixel.
  EXPECT_EQ(at(b, 1, 0)[2], 128 + 32);
}

TEST(CornerFade, AlphaFallsWithDistance) {
  qelBitmap b(100, 50);
  b.fillCornerFade(wxColour(1, 2, 3));
  EXPECT_EQ(at(b, 0, 0), (Px{3, 2, 1, 255}));
  // The distance is 5, and the fade reaches 0 at 50 pixels: 255 x (1 - 5/50) = 229.5, cut to 229.
  EXPECT_EQ(at(b, 3, 4)[3], 229);
  EXPECT_EQ(at(b, 30, 40)[3], 0);
  EXPECT_EQ(at(b, 99, 49)[3], 0);
}

TEST(AverageColour, PointAndWeightedWindow) {
  qelBitmap b = solid(9, 9, grey(0));
  put(b, 4, 4, grey(255));
  EXPECT_EQ(b.averageColour(4, 4, 1), wxColour(255, 255, 255));
  // The centre holds a quarter of the weight: 255 / 4 = 63.75, cut to 63. An even mean over 3 x 3
  // pixels would give 28.
  EXPECT_EQ(b.averageColour(4, 4, 2), wxColour(63, 63, 63));
  EXPECT_EQ(b.averageColour(-50, 4, 1), wxColour(0, 0, 0));    // clamped to the left edge
  EXPECT_EQ(b.averageColour(100, 100, 5), wxColour(0, 0, 0));  // no pixel in the window
  EXPECT_EQ(b.averageColour(4, 4, INT32_MAX), wxColour(23, 23, 23));  // 255 / 11
  qelBitmap failed(0, 0);
  // Magenta marks a bitmap that cannot be read, so it is not mistaken for black pixels.
  EXPECT_EQ(failed.averageColour(0, 0, 1), wxColour(255, 0, 255));
}

TEST(UncalledDrawing, BorderSpanAndPoint) {
  qelBitmap b = solid(4, 4, grey(0, 9));
  b.drawBorder(wxColour(50, 50, 50));
  EXPECT_EQ(at(b, 3, 2), grey(50, 9));
  EXPECT_EQ(at(b, 1, 1), grey(0, 9));

  qelBitmap span = solid(1, 6, grey(0));
  span.drawVerticalSpan(wxColour(200, 200, 200), 0, 1.5f, 4.0f, 1.5f, 4.0f);
  // The span starts at 1.5, so row 1 is covered by half: 200 x 0.5 = 100. It ends at 4.0, so row 4
  // stays black.
  EXPECT_EQ(redRow(span, 1, 0, 0)[0], 100);  // half-covered end row
  EXPECT_EQ(redRow(span, 2, 0, 0)[0], 200);
  EXPECT_EQ(redRow(span, 4, 0, 0)[0], 0);
  span.drawVerticalSpan(wxColour(200, 200, 200), 7, 0, 6, 0, 6);  // column outside

  qelBitmap point = solid(3, 3, grey(0));
  point.plotPoint(2.5f, 2.5f, 200, 200, 200, 1.0f);  // only the inside neighbour is written
  // The point is shared among four pixels at 0.5 x 0.5 = 0.25 each, giving 200 x 0.25 = 50; the
  // other three lie outside.
  EXPECT_EQ(at(point, 2, 2)[0], 50);
  point.plotPoint(-0.5f, 1.0f, 200, 200, 200, 1.0f);
  // Half of the point falls on column -1 and is dropped, and column 0 gets the other half, 100.
  EXPECT_EQ(at(point, 0, 1)[0], 100);
}

}  // namespace
