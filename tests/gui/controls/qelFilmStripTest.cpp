// The film strip: frame choice and blend, stepped positions, decorations, label and depth.

#include "gui/controls/filmstrip/qelFilmStripControl.h"
#include "qelControlTestKit.h"
#include "../qelSkinTestUtil.h"

namespace {

// The position times (frames - 1) falls between two frames, and the weight is the share of the
// first: 10.25 / 99 with 100 frames gives 10.25, so frame 10 counts 0.75 and frame 11 the rest. At
// the end both indices are 99, also for 1e30, and with one frame or none both are 0.
TEST(FilmStripFrames, PositionPicksAndWeighsTwoFrames) {
  const struct {
    float p;
    int frames, first, second;
    float weight;
  } rows[] = {{0.0f, 100, 0, 1, 1.0f},   {1.0f, 100, 99, 99, 1.0f},        {10.25f / 99, 100, 10, 11, 0.75f},
              {0.5f, 1, 0, 0, 1.0f},     {0.7f, 0, 0, 0, 1.0f},            {1e30f, 100, 99, 99, 1.0f}};
  for (const auto& row : rows) {
    const auto f = qelFilmStripControl::framesFor(row.p, row.frames);
    EXPECT_EQ(f.first, row.first) << row.p;
    EXPECT_EQ(f.second, row.second) << row.p;
    EXPECT_NEAR(f.weight, row.weight, 1e-4f) << row.p;
  }
}

// The code drops the last digit of the type and puts an x in its place, so a type below 10 leaves
// the x alone.
TEST(FilmStripFrames, DecadeCodes) {
  EXPECT_EQ(qelFilmStripControl::decadeCode(12), "1x");
  EXPECT_EQ(qelFilmStripControl::decadeCode(125), "12x");
  EXPECT_EQ(qelFilmStripControl::decadeCode(7), "x");
}

class FilmStrip : public qelControlWindowTest {
 protected:
  // A strip of n frames of side w, frame k grey 2k.
  void writeStrip(const std::string& name, int w, int n) {
    qelBitmap strip(w, w * n);
    for (int k = 0; k < n; ++k)
      for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) put(strip, x, k * w + y, grey(static_cast<uint8_t>(2 * k)));
    qelWriteSkinBitmap(name, strip);
  }
  // The skin files must be written before this call, because setType already loads them: size,
  // frame count and decoration are there when it returns, without composing first.
  qelFilmStripControl* make(int type, const char* path = "fs") {
    auto* c = new qelFilmStripControl(panel, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
    c->setMin(0);
    c->setMax(1);
    c->setSkinPath(path);
    c->setType(type);
    return c;
  }
  qelScriptedInput input;
};

TEST_F(FilmStrip, StripSizesTheControlAndShowsTheFrameOfTheValue) {
  writeStrip("fs/filmstrip_1.png", 8, 100);
  qelFilmStripControl* c = make(1);
  EXPECT_EQ(c->m_iWidth, 8);
  EXPECT_EQ(c->m_iHeight, 8);
  EXPECT_EQ(c->m_iFrameCount, 100);
  ASSERT_TRUE(c->composeIfDirty());
  EXPECT_EQ(at(*c->m_pComposition, 4, 4), grey(0));
  c->setValue(1.0f);
  ASSERT_TRUE(c->composeIfDirty());
  EXPECT_EQ(at(*c->m_pComposition, 4, 4), grey(198));
  // Half way between frames 10 and 11, with greys 20 and 22, the blend gives 21.
  c->setValue(10.5f / 99);
  ASSERT_TRUE(c->composeIfDirty());
  EXPECT_EQ(at(*c->m_pComposition, 4, 4), grey(21));
}

// With integer lock and a range of 0 to 4, the position is one third value / 5 plus two thirds
// whole value / 4. For 1 that is (0.2 + 2 × 0.25) / 3 = 7 / 30.
TEST_F(FilmStrip, SteppedPositionsSitTwoThirdsOnTheWholeValue) {
  writeStrip("fs/filmstrip_1.png", 8, 10);
  qelFilmStripControl* c = make(1);
  c->setMax(4);
  c->m_bIntegerLocked = true;
  const float expected[] = {0.0f, 7.0f / 30, 14.0f / 30, 21.0f / 30, 28.0f / 30};
  for (int v = 0; v <= 4; ++v) {
    c->setValue(static_cast<float>(v));
    EXPECT_NEAR(c->framePosition(), expected[v], 1e-6f) << v;
  }
  // The whole part is cut off, not rounded: 2.6 / 5 = 0.52, and 2 × 2 / 4 = 1.0. Rounding up to 3
  // would give 1.5 for the second term.
  c->setValue(2.6f);
  EXPECT_NEAR(c->framePosition(), (0.52f + 1.0f) / 3.0f, 1e-6f);
}

TEST_F(FilmStrip, TypeDecorationWinsOverTheDecade) {
  writeStrip("fs/filmstrip_5.png", 8, 2);
  writeStrip("fs/filmstrip_7.png", 8, 2);
  qelWriteSkinImage("fs/filmstrip_5_b.png", 8, 8, wxColour(10, 0, 0));
  qelWriteSkinImage("fs/filmstrip_1x_b.png", 8, 8, wxColour(20, 0, 0));
  qelWriteSkinImage("fs/filmstrip_x_b.png", 8, 8, wxColour(30, 0, 0));
  auto* typed = new qelFilmStripControl(panel, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
  // Type 12 has the decade code 1x and type 5 has x. Pictures for both codes exist, yet the red of
  // 10 from the type's own picture must win. Type 7 has no picture of its own and falls back to x,
  // with red 30.
  typed->m_iAlternativeDecorationType = 12;
  typed->setSkinPath("fs");
  typed->setType(5);
  ASSERT_TRUE(typed->m_pDecoration);
  EXPECT_EQ(at(*typed->m_pDecoration, 0, 0)[2], 10);
  qelFilmStripControl* decade = make(7);
  ASSERT_TRUE(decade->m_pDecoration);
  EXPECT_EQ(at(*decade->m_pDecoration, 0, 0)[2], 30);
}

TEST_F(FilmStrip, DarkeningFollowsThePlaceWithoutCompounding) {
  writeStrip("fs/filmstrip_1.png", 8, 2);
  qelWriteSkinImage("fs/filmstrip_1_b.png", 8, 8, wxColour(200, 100, 50));
  auto* c = new qelFilmStripControl(panel, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
  // Effect and place are set before setType, since the decoration is darkened as it is loaded. At
  // 10 percent the factor is 0.6, so 200, 100, 50 become 120, 60, 30, stored blue first.
  c->m_fColorDepthEffect = 0.5f;
  c->m_fPositionPercent = 10.0f;
  c->setSkinPath("fs");
  c->setType(1);
  EXPECT_FLOAT_EQ(c->depthFactor(), 0.6f);
  ASSERT_TRUE(c->m_pDecoration);
  EXPECT_EQ(at(*c->m_pDecoration, 0, 0), (Px{30, 60, 120, 255}));
  // Each pass stands for one move of the control. If the factor were applied to the already
  // darkened picture, red would fall from 120 to 72 on the first pass.
  for (int i = 0; i < 3; ++i) {
    c->m_bMoved = true;
    c->redraw(false);
    c->composeIfDirty();
  }
  EXPECT_EQ(at(*c->m_pDecoration, 0, 0), (Px{30, 60, 120, 255})) << "moves do not darken again";
  // In the middle the factor is 1, so the full colours must come back, which the darkened pixels
  // could not supply.
  c->m_fPositionPercent = 50.0f;
  c->m_bMoved = true;
  c->redraw(false);
  c->composeIfDirty();
  EXPECT_EQ(at(*c->m_pDecoration, 0, 0), (Px{50, 100, 200, 255}));
}

TEST_F(FilmStrip, LabelLiesInItsStripAndSizesAreClamped) {
  qelBitmap strip(40, 40);
  qelWriteSkinBitmap("fs/filmstrip_2.png", strip);
  auto* c = new qelFilmStripControl(panel, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
  c->SetForegroundColour(*wxWHITE);
  c->SetBackgroundColour(*wxBLACK);
  c->setSkinPath("fs");
  c->setType(2);
  c->setLabel("Gain");
  c->setLabelSize(12);
  ASSERT_TRUE(c->composeIfDirty());
  // A label of size 12 takes the lowest 12 rows of the 40, that is 28 to 39. The text is white on
  // black, so a green byte above 100 counts as lit.
  int litBottom = 0, litTop = 0;
  for (int x = 0; x < 40; ++x) {
    for (int y = 28; y < 40; ++y) litBottom += at(*c->m_pComposition, x, y)[1] > 100;
    for (int y = 0; y < 12; ++y) litTop += at(*c->m_pComposition, x, y)[1] > 100;
  }
  EXPECT_GT(litBottom, 10);
  EXPECT_EQ(litTop, 0);
  // Label sizes are limited to the range 4 to 63.
  c->setLabelSize(200);
  EXPECT_EQ(c->m_iLabelSize, 63);
  c->setLabelSize(0);
  EXPECT_EQ(c->m_iLabelSize, 4);
}

}  // namespace
