/*
 * Pins what drawing one bitmap onto another does to colour and alpha, for plain, additive and
 * crossfaded drawing. The table tests use single pixels for the arithmetic, and a source with
 * numbered columns for clipping. The later tests separate calls that are refused, which return
 * false and leave the target as it was, from calls that are merely clipped, which return true even
 * when nothing is visible.
 */
#include "qelSkinTestUtil.h"

#include <gtest/gtest.h>

namespace {

enum class Op { Over, Add };

struct BlendRow {
  const char* name;
  Op op;
  Px source;
  Px dest;
  float opacity;
  Px expected;
};

class CompositePixel : public ::testing::TestWithParam<BlendRow> {};

TEST_P(CompositePixel, OnePixelGivesTheExactBytes) {
  const BlendRow& row = GetParam();
  qelBitmap src = solid(1, 1, row.source);
  qelBitmap dst = solid(1, 1, row.dest);
  // Both operations take the same arguments and start from a fresh target, so a row differs only
  // in its blend rule.
  bool ok = row.op == Op::Over ? dst.drawBitmap(&src, 0, 0, row.opacity)
                               : dst.addBitmap(&src, 0, 0, row.opacity);
  EXPECT_TRUE(ok);
  EXPECT_EQ(at(dst, 0, 0), row.expected);
}

// Over computes source x w + target x (1 - w), with w = alpha / 255 x opacity. Alpha 128 gives 200
// x 0.502 + 100 x 0.498 = 150. Opacity is not limited to 1: at 2 the target counts -1 times, so 50
// over 200 gives 100 - 200, held at 0. Opacity 0 keeps the colour, yet alpha still rises to 255,
// so alpha does not depend on opacity. Add leaves the target at full weight: 50 + 100 x 0.502 =
// 100.
INSTANTIATE_TEST_SUITE_P(
    Rows, CompositePixel,
    ::testing::Values(
        BlendRow{"opaque_copies_colour", Op::Over, {10, 20, 30, 255}, {200, 200, 200, 50}, 1.0f, {10, 20, 30, 255}},
        BlendRow{"half_alpha_200_over_100", Op::Over, grey(200, 128), grey(100), 1.0f, grey(150)},
        BlendRow{"opacity_half_255_over_0", Op::Over, grey(255), grey(0), 0.5f, grey(127)},
        BlendRow{"opacity_zero_keeps_colour_raises_alpha", Op::Over, grey(50), grey(200, 0), 0.0f, grey(200, 255)},
        BlendRow{"opacity_two_clamps_low", Op::Over, grey(50), grey(200), 2.0f, grey(0)},
        BlendRow{"opacity_two_clamps_high", Op::Over, grey(200), grey(100), 2.0f, grey(255)},
        BlendRow{"additive_saturates", Op::Add, grey(100), grey(200), 1.0f, grey(255)},
        BlendRow{"additive_half_alpha", Op::Add, grey(100, 128), grey(50, 255), 1.0f, grey(100)}),
    [](const auto& info) { return std::string(info.param.name); });

// A fully transparent source changes no colour; the single-precision alpha rule
// lowers a few destination alphas by one.
class TransparentSourceAlpha : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TransparentSourceAlpha, DestinationAlpha) {
  // The target's alpha before and after the draw, with 64 falling to 63 while 65 stays.
  auto [before, after] = GetParam();
  qelBitmap src = solid(1, 1, {255, 255, 255, 0});
  qelBitmap dst = solid(1, 1, {7, 8, 9, static_cast<uint8_t>(before)});
  ASSERT_TRUE(dst.drawBitmap(&src, 0, 0, 1.0f));
  EXPECT_EQ(at(dst, 0, 0), (Px{7, 8, 9, static_cast<uint8_t>(after)}));
}

INSTANTIATE_TEST_SUITE_P(Alphas, TransparentSourceAlpha,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 0}, std::pair{64, 63},
                                           std::pair{65, 65}, std::pair{66, 65}, std::pair{67, 67},
                                           std::pair{126, 125}, std::pair{127, 127},
                                           std::pair{200, 200}, std::pair{255, 255}));

// t is the share of the first source; the second gets 1 - t. Alpha is mixed in the same way, then
// weighs the result against dest.
struct FadeRow {
  const char* name;
  Px first, second;
  float t;
  Px dest;
  Px expected;
};

class Crossfade : public ::testing::TestWithParam<FadeRow> {};

TEST_P(Crossfade, BothFormsGiveTheSameBytes) {
  const FadeRow& row = GetParam();
  qelBitmap p = solid(1, 1, row.first), q = solid(1, 1, row.second);
  qelBitmap a = solid(1, 1, row.dest), b = solid(1, 1, row.dest);
  // Size -1, -1 means the whole source. The Rect form takes an explicit size and a separate origin
  // for each source, and with matching arguments must give the same bytes.
  EXPECT_TRUE(a.drawCrossfade(&p, &q, row.t, 0, 0, -1, -1, 0, 0, 1.0f));
  EXPECT_TRUE(b.drawCrossfadeRect(&p, &q, row.t, 0, 0, 1, 1, 0, 0, 0, 0, 1.0f));
  EXPECT_EQ(at(a, 0, 0), row.expected);
  EXPECT_EQ(at(b, 0, 0), row.expected);
}

// The quarter row traced: colour 200 x 0.25 + 40 x 0.75 = 80, and alpha 255 x 0.25 = 63.75, a
// weight of 0.25. Over 100 that gives 80 x 0.25 + 100 x 0.75 = 95, with alpha cut to 63.
INSTANTIATE_TEST_SUITE_P(
    Rows, Crossfade,
    ::testing::Values(FadeRow{"t_one_is_first", grey(200), grey(40), 1.0f, grey(0, 0), grey(200)},
                      FadeRow{"t_zero_is_second", grey(200), grey(40), 0.0f, grey(0, 0), grey(40)},
                      FadeRow{"half_of_255_and_0", grey(255), grey(0), 0.5f, grey(9, 0), grey(127)},
                      FadeRow{"quarter_over_transparent", grey(200), grey(40, 0), 0.25f, grey(100, 0),
                              grey(95, 63)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Crossfade, AddCrossfadeAddsTheMix) {
  qelBitmap p = solid(1, 1, grey(200)), q = solid(1, 1, grey(40, 0));
  qelBitmap d = solid(1, 1, grey(100, 0));
  ASSERT_TRUE(d.addCrossfade(&p, &q, 0.25f, 0, 0, 1, 1, 0, 0, 1.0f));
  EXPECT_EQ(at(d, 0, 0), grey(120, 63));  // 100 + 80 x 0.25
}

// A source whose columns are 10, 20, 30, ... so each copied column names itself.
qelBitmap columns(int w, int h) {
  // Works up to 25 columns; from the 26th on, 260 would no longer fit a byte.
  qelBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) put(b, x, y, grey(static_cast<uint8_t>(10 * (x + 1))));
  return b;
}

// Reads only the blue channel, which is enough for grey pixels.
std::vector<int> rowValues(const qelBitmap& b, int y) {
  std::vector<int> v;
  for (int x = 0; x < b.m_iWidth; ++x) v.push_back(at(b, x, y)[0]);
  return v;
}

// The target position and size, the source origin, and the expected top row of a target that
// starts black.
struct ClipRow {
  const char* name;
  int x, y, width, height, sourceX, sourceY;
  std::vector<int> row0;
};

class CompositeClip : public ::testing::TestWithParam<ClipRow> {};

TEST_P(CompositeClip, DrawsOnlyTheVisiblePart) {
  const ClipRow& row = GetParam();
  qelBitmap src = columns(6, 2);
  qelBitmap dst = solid(6, 2, grey(0));
  EXPECT_TRUE(dst.drawBitmapRect(&src, row.x, row.y, row.width, row.height, row.sourceX,
                                 row.sourceY, 1.0f));
  EXPECT_EQ(rowValues(dst, 0), row.row0);
}

// A negative target x skips source columns: at -3 the first one visible is column 3, value 40. A
// negative source x is raised to 0 instead and shifts nothing. In the extreme row, sourceX + width
// is beyond a 32-bit int, and still nothing may be drawn.
INSTANTIATE_TEST_SUITE_P(
    Rows, CompositeClip,
    ::testing::Values(
        ClipRow{"dest_x_minus_3_skips_source_columns", -3, 0, 6, 2, 0, 0, {40, 50, 60, 0, 0, 0}},
        ClipRow{"source_x_minus_3_reads_from_edge", 0, 0, 6, 2, -3, 0, {10, 20, 30, 40, 50, 60}},
        ClipRow{"cut_at_right_edge", 4, 0, 6, 2, 0, 0, {0, 0, 0, 0, 10, 20}},
        ClipRow{"source_rect_beyond_source_is_cut", 0, 0, 5, 2, 4, 0, {50, 60, 0, 0, 0, 0}},
        ClipRow{"entirely_outside", 10, 10, 6, 2, 0, 0, {0, 0, 0, 0, 0, 0}},
        ClipRow{"source_origin_outside_source", 0, 0, 6, 2, 9, 9, {0, 0, 0, 0, 0, 0}},
        ClipRow{"extreme_coordinates", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, 0,
                {0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompositeRefusals, MissingOrUnusableBitmapsReturnFalseAndDrawNothing) {
  qelBitmap dst = solid(4, 4, grey(9));
  qelBitmap failed(0, 20);
  qelBitmap src = solid(2, 2, grey(200));
  // Taken before the refused calls, so one compare at the end shows that none of them wrote a
  // byte.
  std::string before = bytesOf(dst);
  EXPECT_FALSE(dst.drawBitmap(nullptr, 0, 0, 1.0f));
  EXPECT_FALSE(dst.addBitmap(nullptr, 0, 0, 1.0f));
  EXPECT_FALSE(dst.drawBitmapRect(&failed, 0, 0, 2, 2, 0, 0, 1.0f));
  EXPECT_FALSE(dst.drawSharedBitmap(nullptr, 0, 0, 1.0f));
  // Here the unusable bitmap is the target, not the source.
  EXPECT_FALSE(failed.drawBitmap(&src, 0, 0, 1.0f));
  EXPECT_FALSE(dst.drawCrossfade(&src, nullptr, 0.5f, 0, 0, -1, -1, 0, 0, 1.0f));
  qelBitmap other = solid(3, 2, grey(1));
  // Both forms need sources of equal size; 2 x 2 against 3 x 2 is refused.
  EXPECT_FALSE(dst.drawCrossfade(&src, &other, 0.5f, 0, 0, -1, -1, 0, 0, 1.0f));
  EXPECT_FALSE(dst.drawCrossfadeRect(&src, &other, 0.5f, 0, 0, 2, 2, 0, 0, 0, 0, 1.0f));
  EXPECT_EQ(bytesOf(dst), before);
}

TEST(CompositeSizes, CrossfadeWithWholeSizeDrawsTheSourcesAtTheirSize) {
  // Two equal sources mix to 200 whatever t is, so this test looks only at position and size.
  qelBitmap p = solid(2, 2, grey(200)), q = solid(2, 2, grey(200));
  qelBitmap dst = solid(4, 4, grey(0));
  ASSERT_TRUE(dst.drawCrossfade(&p, &q, 0.5f, 1, 1, -1, -1, 0, 0, 1.0f));
  EXPECT_EQ(rowValues(dst, 0), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(rowValues(dst, 1), (std::vector<int>{0, 200, 200, 0}));
  EXPECT_EQ(rowValues(dst, 2), (std::vector<int>{0, 200, 200, 0}));
  EXPECT_EQ(rowValues(dst, 3), (std::vector<int>{0, 0, 0, 0}));
}

TEST(CompositeSizes, LargerFirstSourceRefusedByCrossfadeButClippedByCrossfadeRect) {
  qelBitmap big = solid(6, 6, grey(200));
  qelBitmap dst = solid(4, 4, grey(0));
  // The whole source is 6 x 6 and the target 4 x 4. This form refuses that, while the Rect form
  // below draws the part that fits.
  EXPECT_FALSE(dst.drawCrossfade(&big, &big, 1.0f, 0, 0, -1, -1, 0, 0, 1.0f));
  EXPECT_EQ(at(dst, 0, 0), grey(0));
  EXPECT_TRUE(dst.drawCrossfadeRect(&big, &big, 1.0f, 0, 0, 6, 6, 0, 0, 0, 0, 1.0f));
  EXPECT_EQ(at(dst, 3, 3), grey(200));
}

TEST(CompositeSizes, FilmStripFramesAreReadFromTheirOwnRows) {
  // Two 2 x 2 frames stacked: frame 0 is 100, frame 1 is 200.
  qelBitmap strip(2, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) put(strip, x, y, grey(y < 2 ? 100 : 200));
  qelBitmap dst = solid(2, 2, grey(0));
  // The last two origins are 0, 0 for the first source and 0, 2 for the second. Half of each frame
  // is 50 + 100 = 150; reading frame 0 twice would give 100.
  ASSERT_TRUE(dst.drawCrossfadeRect(&strip, &strip, 0.5f, 0, 0, 2, 2, 0, 0, 0, 2, 1.0f));
  EXPECT_EQ(at(dst, 1, 1), grey(150));
}

}  // namespace
