/*
 * Checks how bitmaps are copied, clipped, scaled, rotated and blended by running tiny pictures
 * through qelBitmap and comparing single pixels or the whole byte string. A Px holds blue, green,
 * red and alpha in that order. Many sources carry their own coordinates as colours, so a wrong
 * result tells which source pixel was read. Many destinations start in a flat marker colour, and
 * where the marker is still there afterwards the pixel was left alone.
 */
#include "qelSkinTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Every pixel names its position: red = x, green = y.
qelBitmap positions(int w, int h, uint8_t alpha = 255) {
  qelBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) put(b, x, y, {0, static_cast<uint8_t>(y), static_cast<uint8_t>(x), alpha});
  return b;
}

TEST(RectangleCopies, CopyRectWholeAndShifted) {
  qelBitmap src = positions(10, 10);
  qelBitmap dst = solid(10, 10, {9, 9, 9, 9});
  ASSERT_TRUE(dst.copyRect(&src, 0, 0, 10, 10, 0, 0));
  EXPECT_EQ(bytesOf(dst), bytesOf(src));
  qelBitmap untouched = solid(10, 10, {9, 9, 9, 9});
  std::string before = bytesOf(untouched);
  // Columns 1 to 10 are asked of a source that ends at column 9. The call returns true yet writes
  // nothing, not even the nine columns that exist.
  EXPECT_TRUE(untouched.copyRect(&src, 0, 0, 10, 10, 1, 0));  // reaches past the source
  EXPECT_EQ(bytesOf(untouched), before);
}

TEST(RectangleCopies, LargerSourceRefusedByPasteClippedByCopyRect) {
  qelBitmap big = positions(12, 12);
  qelBitmap dst = solid(10, 10, {9, 9, 9, 9});
  EXPECT_FALSE(dst.pasteBitmap(&big, 0, 0, 12, 12, 0, 0));
  EXPECT_EQ(at(dst, 5, 5), (Px{9, 9, 9, 9}));
  // The same rectangle that pasteBitmap refuses is cut here to the 10 x 10 destination.
  EXPECT_TRUE(dst.copyRect(&big, 0, 0, 12, 12, 0, 0));
  EXPECT_EQ(at(dst, 9, 9), (Px{0, 9, 9, 255}));
}

struct PasteRow {
  const char* name;
  int x, y, width, height, sourceX, sourceY;
  int probeX, probeY;  // a destination pixel
  Px expected;
};

class PasteBitmap : public ::testing::TestWithParam<PasteRow> {};

TEST_P(PasteBitmap, ClipsAndCopiesAllFourBytes) {
  const PasteRow& r = GetParam();
  qelBitmap src = positions(6, 6, 77);
  qelBitmap dst = solid(8, 8, {1, 1, 1, 1});
  EXPECT_TRUE(dst.pasteBitmap(&src, r.x, r.y, r.width, r.height, r.sourceX, r.sourceY));
  EXPECT_EQ(at(dst, r.probeX, r.probeY), r.expected);
}

// With x = -3 destination column 0 takes source column 3, and column 3 would need source column 6
// of a 6 wide source, so its marker stays. From source origin 4, 4 pixel 1, 1 takes 5, 5 and 2, 2
// gets nothing. Adding the width to an INT32_MAX origin would overflow an int, yet the row must
// count as outside. Rows that copy nothing still expect true.
INSTANTIATE_TEST_SUITE_P(
    Rows, PasteBitmap,
    ::testing::Values(
        PasteRow{"negative_x_skips_source_columns", -3, 0, 6, 6, 0, 0, 0, 0, {0, 0, 3, 77}},
        PasteRow{"negative_x_copies_three_fewer", -3, 0, 6, 6, 0, 0, 3, 0, {1, 1, 1, 1}},
        PasteRow{"wholly_outside", 20, 20, 6, 6, 0, 0, 7, 7, {1, 1, 1, 1}},
        PasteRow{"source_rect_past_source_is_cut", 0, 0, 6, 6, 4, 4, 1, 1, {0, 5, 5, 77}},
        PasteRow{"source_rect_past_source_not_read", 0, 0, 6, 6, 4, 4, 2, 2, {1, 1, 1, 1}},
        PasteRow{"source_origin_far_outside", 0, 0, 6, 6, INT32_MAX, INT32_MAX, 0, 0, {1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scale2x, UpReplicatesDownAverages) {
  qelBitmap src(2, 2);
  put(src, 0, 0, {1, 2, 3, 4});
  put(src, 1, 0, {5, 6, 7, 8});
  put(src, 0, 1, {9, 10, 11, 12});
  put(src, 1, 1, {13, 14, 15, 16});
  qelBitmap up(4, 4);
  ASSERT_TRUE(up.scaleUp2x(&src));
  // Destination x, y comes from source x / 2, y / 2: here 1, 0.
  EXPECT_EQ(at(up, 2, 1), (Px{5, 6, 7, 8}));
  EXPECT_EQ(at(up, 1, 3), (Px{9, 10, 11, 12}));
  qelBitmap wrong(5, 4);
  EXPECT_FALSE(wrong.scaleUp2x(&src));
  EXPECT_FALSE(up.scaleUp2x(std::shared_ptr<qelBitmap>()));

  qelBitmap quad(5, 4);  // column 4 is ignored
  paint(quad, {255, 255, 255, 255});
  put(quad, 0, 0, {0, 255, 255, 255});
  put(quad, 1, 0, {1, 255, 255, 255});
  put(quad, 0, 1, {1, 255, 254, 255});
  put(quad, 1, 1, {1, 255, 255, 255});
  put(quad, 4, 0, {0, 0, 0, 0});
  qelBitmap down(2, 2);
  ASSERT_TRUE(down.scaleDown2x(&quad));
  EXPECT_EQ(at(down, 0, 0), (Px{0, 255, 254, 255}));  // 3 >> 2 and (255 x 3 + 254) >> 2
  EXPECT_EQ(at(down, 1, 0), (Px{255, 255, 255, 255}));
  // Half the source size is rounded down, so 5 x 4 fits 2 x 2 but not 3 x 2.
  qelBitmap odd(3, 2);
  EXPECT_FALSE(odd.scaleDown2x(&quad));
}

TEST(ScaleChannels, TruncatesAndSaturates) {
  qelBitmap b = solid(1, 1, {3, 101, 255, 200});
  b.scaleChannels(0.5f, 0.5f, 0.5f, 1.0f);
  EXPECT_EQ(at(b, 0, 0), (Px{1, 50, 127, 200}));
  // Works on the bytes the first call left, so lost halves do not come back: 1 x 2 is 2, not 3.
  b.scaleChannels(2.0f, 2.0f, 2.0f, 2.0f);
  EXPECT_EQ(at(b, 0, 0), (Px{2, 100, 254, 255}));
}

// The source is twice the destination in both directions, because at angle 0 drawRotated moves two
// source pixels for each one it draws. Steps of ten keep the largest value at 110, within a byte,
// and make an average of neighbours tell itself apart from a copy.
struct RotateFixture {
  static constexpr int W = 6, H = 6;
  std::shared_ptr<qelBitmap> source = std::make_shared<qelBitmap>(2 * W, 2 * H);
  std::shared_ptr<qelBitmap> overlay = std::make_shared<qelBitmap>(W, H);  // alpha 0
  std::shared_ptr<qelBitmap> shadow = std::make_shared<qelBitmap>(W, H);   // alpha 0
  qelBitmap dest = solid(W, H, {1, 1, 1, 42});

  RotateFixture() {
    for (int y = 0; y < 2 * H; ++y)
      for (int x = 0; x < 2 * W; ++x)
        put(*source, x, y, {0, static_cast<uint8_t>(10 * y), static_cast<uint8_t>(10 * x), 255});
  }
};

TEST(DrawRotated, AngleZeroWithShadowCopiesEveryOtherSourcePixel) {
  RotateFixture f;
  ASSERT_TRUE(f.dest.drawRotated(f.source, f.overlay, f.shadow, 0.0f, 1.0f));
  for (int i = 0; i < f.H; ++i)
    for (int j = 0; j < f.W; ++j) {
      // With a shadow bitmap, even a transparent one, column j reads source column 2j: j = 3 gives
      // red 60. A border one pixel wide stays undrawn.
      bool inner = j >= 1 && j <= f.W - 2 && i >= 1 && i <= f.H - 2;
      Px want = inner ? Px{0, static_cast<uint8_t>(20 * i), static_cast<uint8_t>(20 * j), 42}
                      : Px{1, 1, 1, 42};
      EXPECT_EQ(at(f.dest, j, i), want) << j << "," << i;
    }
}

TEST(DrawRotated, AngleZeroWithoutShadowAveragesFourPixels) {
  RotateFixture f;
  ASSERT_TRUE(f.dest.drawRotated(f.source, f.overlay, nullptr, 0.0f, 1.0f));
  for (int i = 0; i < f.H; ++i)
    for (int j = 0; j < f.W; ++j) {
      // Without a shadow the first two rows and columns stay undrawn. Column 2 averages source
      // columns 3 and 4, red 30 and 40, to 35.
      bool drawn = j >= 2 && i >= 2;
      // Mean of columns 2j - 1 and 2j: 10 x (4j - 1) / 2, truncated.
      Px want = drawn ? Px{0, static_cast<uint8_t>(5 * (4 * i - 1)), static_cast<uint8_t>(5 * (4 * j - 1)), 42}
                      : Px{1, 1, 1, 42};
      EXPECT_EQ(at(f.dest, j, i), want) << j << "," << i;
    }
}

TEST(DrawRotated, TransparentSourcePixelsAddNoColour) {
  RotateFixture f;
  // Columns alternate opaque red and transparent green.
  for (int y = 0; y < 2 * f.H; ++y)
    for (int x = 0; x < 2 * f.W; ++x)
      put(*f.source, x, y, x % 2 == 0 ? Px{0, 0, 255, 255} : Px{0, 255, 0, 0});
  // On black the result is the source's share alone. Red may pass 255 until it is mixed: about 256
  // x 0.5 gives 128, while holding it to 255 first would give 127.5.
  qelBitmap dest = solid(f.W, f.H, {0, 0, 0, 0});
  ASSERT_TRUE(dest.drawRotated(f.source, f.overlay, nullptr, 0.0f, 1.0f));
  // alpha sum 127.5 selects 1/127: red 255 x 127.5 / 127 > 255, mixed at a = 0.5.
  EXPECT_EQ(at(dest, 3, 3), (Px{0, 0, 128, 0}));
}

TEST(DrawRotated, QuarterTurnKeepsAlphaAndRefusesBadSizes) {
  RotateFixture f;
  ASSERT_TRUE(f.dest.drawRotated(f.source, f.overlay, f.shadow, static_cast<float>(M_PI / 4), 1.0f));
  EXPECT_EQ(at(f.dest, 0, 0), (Px{1, 1, 1, 42}));  // corner outside the inner area
  for (int i = 0; i < f.H; ++i)
    for (int j = 0; j < f.W; ++j) EXPECT_EQ(at(f.dest, j, i)[3], 42);

  // The overlay is required and must match the destination; the shadow may be null but must match
  // when given. The source needs at least twice the width, and a larger one is accepted.
  auto small = std::make_shared<qelBitmap>(f.W - 1, f.H);
  EXPECT_FALSE(f.dest.drawRotated(f.source, small, nullptr, 0.0f, 1.0f));
  EXPECT_FALSE(f.dest.drawRotated(f.source, f.overlay, small, 0.0f, 1.0f));
  EXPECT_FALSE(f.dest.drawRotated(f.source, nullptr, nullptr, 0.0f, 1.0f));
  auto narrow = std::make_shared<qelBitmap>(2 * f.W - 1, 2 * f.H);
  EXPECT_FALSE(f.dest.drawRotated(narrow, f.overlay, nullptr, 0.0f, 1.0f));
  auto wide = std::make_shared<qelBitmap>(2 * f.W + 1, 2 * f.H + 1);
  EXPECT_TRUE(f.dest.drawRotated(wide, f.overlay, nullptr, 0.0f, 1.0f));
  EXPECT_TRUE(f.dest.drawRotated(f.source, f.overlay, f.shadow, NAN, 1.0f));
}

TEST(DrawRotated, SingleFormEqualsEmptyOverlay) {
  RotateFixture a, b;
  ASSERT_TRUE(a.dest.drawRotated(a.source, a.overlay, nullptr, 0.3f, 0.7f));
  ASSERT_TRUE(b.dest.drawRotatedSingle(b.source.get(), 0.3f, 0.7f));
  EXPECT_EQ(bytesOf(a.dest), bytesOf(b.dest));
}

TEST(UncalledGeometry, MainRules) {
  qelBitmap src = solid(2, 2, {100, 100, 100, 50});
  qelBitmap dst = solid(4, 4, {200, 200, 200, 255});
  ASSERT_TRUE(dst.mixRect(&src, 1, 1, 2, 2, 0, 0, 0.25f));
  // 200 x 0.75 + 100 x 0.25 = 175; the alpha is the source's own, not a mixture.
  EXPECT_EQ(at(dst, 1, 1), (Px{175, 175, 175, 50}));
  EXPECT_EQ(at(dst, 0, 0), (Px{200, 200, 200, 255}));

  qelBitmap relief = solid(2, 2, grey(137));
  ASSERT_TRUE(dst.addReliefAt(&relief, 3, 3));  // only one pixel lies inside
  EXPECT_EQ(at(dst, 3, 3)[0], 220);

  ASSERT_TRUE(dst.pasteAt(&src, -1, -1, 2, 2));
  EXPECT_EQ(at(dst, 0, 0), (Px{100, 100, 100, 50}));

  qelBitmap pre = solid(1, 1, {50, 100, 0, 128});
  pre.unpremultiply();
  EXPECT_EQ(at(pre, 0, 0), (Px{99, 199, 0, 128}));

  qelBitmap quad(2, 2);
  put(quad, 0, 0, {200, 200, 200, 255});
  put(quad, 1, 0, {100, 100, 100, 255});
  put(quad, 0, 1, {0, 0, 0, 0});
  put(quad, 1, 1, {0, 0, 0, 10});
  qelBitmap one(1, 1);
  // The colour is the mean of the two pixels with alpha 255, (200 + 100) / 2 = 150; weighting by
  // alpha would give 147. The alpha is the mean of all four, 520 / 4 = 130.
  ASSERT_TRUE(one.scaleDown2xMaxAlpha(&quad));
  EXPECT_EQ(at(one, 0, 0), (Px{150, 150, 150, 130}));
}

}  // namespace
