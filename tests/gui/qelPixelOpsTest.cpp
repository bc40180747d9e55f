/*
 * Pins down the arithmetic of operations that change pixels in place or derive them from a second
 * bitmap: blur, alpha, fill, bounds, simple scaling, shading and colour masks. Each case builds a
 * bitmap of a few pixels, runs an operation and compares bytes worked out by hand. Two rules
 * recur: fractions are cut off rather than rounded, and values beyond a byte stop at 0 or 255.
 */
#include "qelSkinTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(BoxBlur, SizeTwoSpreadsOnePixelDownAndRight) {
  qelBitmap src = solid(10, 10, {0, 0, 0, 0});
  put(src, 5, 5, grey(255));
  qelBitmap dst = solid(10, 10, grey(9));
  ASSERT_TRUE(dst.boxBlur(&src, 2));
  // A window of 2 covers the pixel itself and its neighbours to the left and above, so the dot at
  // 5, 5 reaches 6, 6 but not 4, 4. Alpha is averaged like the colours: 255 / 4 = 63.75 becomes
  // 63.
  for (auto [x, y] : {std::pair{5, 5}, {6, 5}, {5, 6}, {6, 6}}) EXPECT_EQ(at(dst, x, y), grey(63, 63));
  EXPECT_EQ(at(dst, 4, 4), (Px{0, 0, 0, 0}));
  EXPECT_EQ(at(dst, 7, 7), (Px{0, 0, 0, 0}));
}

TEST(BoxBlur, CornerAveragesOnlyPixelsInsideTheSource) {
  qelBitmap src = solid(4, 4, grey(0));
  put(src, 0, 0, grey(200));
  qelBitmap dst(4, 4);
  // The divisor is the number of pixels inside the bitmap, not the window's area; otherwise edges
  // would darken. An odd size is centred, so 3 at the corner covers 2 x 2 pixels: 200 / 4 = 50.
  ASSERT_TRUE(dst.boxBlur(&src, 2));
  EXPECT_EQ(at(dst, 0, 0), grey(200));  // its window holds the corner alone
  EXPECT_EQ(at(dst, 1, 0), grey(100));  // two pixels of the top row
  ASSERT_TRUE(dst.boxBlur(&src, 3));
  EXPECT_EQ(at(dst, 0, 0), grey(50));  // four pixels inside a 3 x 3 window
}

TEST(BoxBlur, RefusalsAndEmptyWindow) {
  qelBitmap src = solid(4, 4, grey(1)), other = solid(5, 4, grey(1));
  qelBitmap dst = solid(4, 4, grey(7));
  EXPECT_FALSE(dst.boxBlur(&other, 2));
  EXPECT_FALSE(dst.boxBlur(nullptr, 2));
  // A size of 0 or less succeeds without writing, unlike a missing or differently sized source,
  // which returns false.
  EXPECT_TRUE(dst.boxBlur(&src, 0));
  EXPECT_TRUE(dst.boxBlur(&src, -3));
  EXPECT_EQ(at(dst, 2, 2), grey(7));
  // The window's bounds must be cut to the bitmap without overflowing an int; the result is then
  // the mean of the whole picture.
  EXPECT_TRUE(dst.boxBlur(&src, INT32_MAX));  // a window larger than any bitmap
  EXPECT_EQ(at(dst, 2, 2), grey(1));
}

struct AlphaRow {
  const char* name;
  float factor;
  uint8_t before, after;
};

class ScaleAlpha : public ::testing::TestWithParam<AlphaRow> {};

TEST_P(ScaleAlpha, TruncatesAndClamps) {
  qelBitmap b = solid(1, 1, {1, 2, 3, GetParam().before});
  b.scaleAlpha(GetParam().factor);
  EXPECT_EQ(at(b, 0, 0), (Px{1, 2, 3, GetParam().after}));
}

INSTANTIATE_TEST_SUITE_P(Rows, ScaleAlpha,
                         ::testing::Values(AlphaRow{"quarter_of_255", 0.25f, 255, 63},
                                           AlphaRow{"quarter_of_3", 0.25f, 3, 0},
                                           AlphaRow{"double_saturates", 2.0f, 200, 255}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SetAlpha, WritesAndReturnsTheAlpha) {
  qelBitmap b = solid(2, 2, {1, 2, 3, 4});
  EXPECT_EQ(b.setAlpha(1.0f), 255);
  EXPECT_EQ(at(b, 1, 1), (Px{1, 2, 3, 255}));
  // The return value is the byte written: 0.5 x 255 = 127.5 becomes 127.
  EXPECT_EQ(b.setAlpha(0.5f), 127);
  EXPECT_EQ(at(b, 0, 0)[3], 127);
  EXPECT_EQ(b.setAlpha(-1.0f), 0);
  EXPECT_EQ(at(b, 0, 0)[3], 0);
}

TEST(Fill, KeepsAlphaUnlessOpaque) {
  qelBitmap b = solid(2, 1, {9, 9, 9, 40});
  b.fill(wxColour(0, 0, 0), false);
  EXPECT_EQ(at(b, 1, 0), (Px{0, 0, 0, 40}));
  b.fill(wxColour(10, 20, 30), true);
  EXPECT_EQ(at(b, 1, 0), (Px{30, 20, 10, 255}));
  b.clear();
  EXPECT_EQ(at(b, 0, 0), (Px{0, 0, 0, 0}));
}

TEST(PixelAccess, PublicFormsCheckBounds) {
  qelBitmap b = solid(2, 2, grey(5));
  uint8_t r = 1, g = 1, bl = 1, a = 1;
  EXPECT_FALSE(b.getPixel(2, 0, r, g, bl, a));
  EXPECT_FALSE(b.getPixel(-1, 0, r, g, bl, a));
  // A refused read leaves the output variables as they were.
  EXPECT_EQ(r, 1);
  EXPECT_FALSE(b.setPixel(0, 2, 1, 2, 3, 4));
  EXPECT_FALSE(b.addToPixel(5, 5, wxColour(1, 1, 1), 1.0f));
  b.setPixelColour(-1, 0, wxColour(1, 1, 1));
  ASSERT_TRUE(b.addToPixel(1, 1, wxColour(100, 250, 10), 1.5f));
  // Adds colour times strength: blue 5 + 15 = 20, green 5 + 375 held at 255, red 5 + 150 = 155.
  EXPECT_EQ(at(b, 1, 1), (Px{20, 255, 155, 255}));
  qelBitmap dflt;  // usable, but no pixel inside its reported size
  EXPECT_FALSE(dflt.setPixel(0, 0, 1, 2, 3, 4));
}

// Operations that nothing calls yet: light checks of their main rule.
TEST(UncalledPixelOperations, MainRules) {
  qelBitmap src(4, 2);
  for (int x = 0; x < 4; ++x) {
    put(src, x, 0, grey(static_cast<uint8_t>(40 * x), 10));
    put(src, x, 1, grey(static_cast<uint8_t>(40 * x + 20), 10));
  }
  qelBitmap half(2, 1);
  ASSERT_TRUE(half.scaleAverageFrom(&src));
  // The source alpha of 10 is not averaged; the result is opaque.
  EXPECT_EQ(at(half, 0, 0), grey(30, 255));  // mean of 0, 40, 20, 60
  EXPECT_EQ(at(half, 1, 0), grey(110, 255));

  qelBitmap nearest(2, 1);
  ASSERT_TRUE(nearest.scaleNearestFrom(&src, 0.5f));
  EXPECT_EQ(at(nearest, 1, 0), grey(80, 10));
  ASSERT_TRUE(nearest.scaleNearestFrom(&src, 0.0f));  // step from the sizes: 2
  EXPECT_EQ(at(nearest, 1, 0), grey(80, 10));

  qelBitmap turned(2, 4);
  ASSERT_TRUE(turned.scaleNearestRotatedFrom(&src, 1.0f));
  // A quarter turn to the left: destination x, y reads source 3 - y, x.
  EXPECT_EQ(at(turned, 0, 0), grey(120, 10));  // source column 3, row 0
  EXPECT_EQ(at(turned, 1, 3), grey(20, 10));   // source column 0, row 1

  qelBitmap red = solid(1, 1, {0, 0, 255, 5});
  red.desaturate(1.0f);
  // 127 is the middle between the largest and smallest channel, (255 + 0) / 2, and not the mean of
  // the three, which would be 85.
  EXPECT_EQ(at(red, 0, 0), grey(127, 5));

  qelBitmap half_alpha = solid(1, 1, {200, 200, 200, 128});
  half_alpha.flattenOnto(wxColour(0, 0, 0));
  // 200 x 128 / 255 = 100.4 over black, truncated; the result is opaque.
  EXPECT_EQ(at(half_alpha, 0, 0), grey(100, 255));

  qelBitmap shifted = src;
  // A positive count moves the picture left, a negative one right. INT32_MIN has no positive
  // counterpart in an int, so such a shift must be recognised without negating it.
  shifted.shiftColumns(1);
  EXPECT_EQ(at(shifted, 0, 0)[0], 40);
  EXPECT_EQ(at(shifted, 3, 0)[0], 120);  // vacated column keeps its pixel
  qelBitmap right(src);
  right.shiftColumns(-1);
  EXPECT_EQ(at(right, 1, 0)[0], 0);
  EXPECT_EQ(at(right, 0, 0)[0], 0);
  EXPECT_EQ(at(right, 3, 0)[0], 80);
  std::string before = bytesOf(right);
  right.shiftColumns(INT32_MIN);
  right.shiftColumns(INT32_MAX);
  EXPECT_EQ(bytesOf(right), before);

  qelBitmap edges = solid(4, 4, grey(100));
  // The first amount goes to the top and left edges, the second to the bottom and right; the
  // inside keeps its value.
  edges.shadeEdges(1, 50.0f, -50.0f);
  EXPECT_EQ(at(edges, 1, 0), grey(150));
  EXPECT_EQ(at(edges, 1, 3), grey(50));
  EXPECT_EQ(at(edges, 0, 1), grey(150));
  EXPECT_EQ(at(edges, 3, 1), grey(50));
  EXPECT_EQ(at(edges, 1, 1), grey(100));
}

}  // namespace

namespace {

TEST(AlphaMask, DarkInkBecomesCoverage) {
  qelBitmap b(3, 1);
  put(b, 0, 0, grey(255, 7));
  put(b, 1, 0, grey(0, 7));
  put(b, 2, 0, {100, 110, 120, 7});
  // Coverage is 255 minus the mean of the colours; the old alpha of 7 plays no part.
  b.makeAlphaMask();
  EXPECT_EQ(at(b, 0, 0), (Px{0, 0, 0, 0}));
  EXPECT_EQ(at(b, 1, 0), (Px{0, 0, 0, 255}));
  EXPECT_EQ(at(b, 2, 0), (Px{0, 0, 0, 145}));  // 255 - 330 / 3
}

TEST(MaskRect, LaysTheColourWithTheMasksCoverage) {
  qelBitmap mask(4, 1);
  put(mask, 0, 0, {0, 0, 0, 255});
  put(mask, 1, 0, {0, 0, 0, 128});
  put(mask, 2, 0, {0, 0, 0, 0});
  put(mask, 3, 0, {0, 0, 0, 255});
  qelBitmap d = solid(3, 1, grey(200, 0));
  ASSERT_TRUE(d.drawMaskRect(&mask, wxColour(30, 20, 10), 0, 0, 3, 1, 0, 0, 1.0f));
  EXPECT_EQ(at(d, 0, 0), (Px{10, 20, 30, 255}));
  // Half coverage moves blue from 200 towards 10: 200 - 190 x 128 / 255 = 104.6, truncated to 104.
  EXPECT_EQ(at(d, 1, 0), (Px{104, 109, 114, 128}));
  EXPECT_EQ(at(d, 2, 0), grey(200, 0));

  qelBitmap faint = solid(3, 1, grey(200, 0));
  // At x = -1 the three columns land on -1, 0 and 1. Destination column 2 stays as it was although
  // mask column 3 is opaque, because the width ends before it.
  ASSERT_TRUE(faint.drawMaskRect(&mask, wxColour(0, 0, 0), -1, 0, 3, 1, 0, 0, 0.0f));
  EXPECT_EQ(at(faint, 0, 0), grey(200, 128));  // mask column 1: colour stays, alpha rises
  EXPECT_EQ(at(faint, 2, 0), grey(200, 0));
  EXPECT_FALSE(faint.drawMaskRect(nullptr, wxColour(0, 0, 0), 0, 0, 1, 1, 0, 0, 1.0f));
  EXPECT_TRUE(faint.drawMaskRect(&mask, wxColour(0, 0, 0), 0, 0, 9, 9, 50, 0, 1.0f));
}

}  // namespace
