// The film strip with two labels: size from the decoration, frames of its height, both labels.

#include "gui/controls/filmstrip/qelFilmStripControl2.h"
#include "qelControlTestKit.h"
#include "../qelSkinTestUtil.h"

namespace {

class FilmStrip2 : public qelControlWindowTest {};

// The strip alone does not tell how tall a frame is; the 8 by 6 decoration does, so its 60 rows
// split into 60 / 6 = 10 frames.
TEST_F(FilmStrip2, DecorationSetsSizeAndFrameHeight) {
  qelBitmap strip(8, 60);
  for (int k = 0; k < 10; ++k)
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) put(strip, x, 6 * k + y, grey(static_cast<uint8_t>(20 * k)));
  qelWriteSkinBitmap("f2/filmstrip_3.png", strip);
  qelWriteSkinImage("f2/filmstrip_3_b.png", 8, 6, wxColour(0, 0, 0), 0);
  // The panel is the parent window and deletes the control along with its other children, so the
  // test does not delete it.
  auto* c = new qelFilmStripControl2(panel, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
  c->setMin(0);
  c->setMax(1);
  c->setSkinPath("f2");
  c->setType(3);
  EXPECT_EQ(c->m_iWidth, 8);
  EXPECT_EQ(c->m_iHeight, 6);
  EXPECT_EQ(c->m_iFrameCount, 10);
  // The maximum shows the last frame, k = 9, whose grey is 20 × 9 = 180.
  c->setValue(1.0f);
  ASSERT_TRUE(c->composeIfDirty());
  EXPECT_EQ(at(*c->m_pComposition, 4, 3), grey(180));
}

TEST_F(FilmStrip2, TwoLabelsStayInsideTheCanvas) {
  qelBitmap strip(40, 40);
  qelWriteSkinBitmap("f2/filmstrip_4.png", strip);
  auto* c = new qelFilmStripControl2(panel, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
  c->SetForegroundColour(*wxWHITE);
  c->SetBackgroundColour(*wxBLACK);
  c->setSkinPath("f2");
  c->setType(4);
  c->setLabelSize(10);
  c->setTopLabel("Top");
  c->setBottomLabel("Low");
  // Both offsets are far larger than the 40-pixel canvas, one in each direction; composing must
  // still succeed with both label images present.
  c->m_iTopLabelOffsetY = 500;
  c->m_iBottomLabelOffsetY = -500;
  ASSERT_TRUE(c->composeIfDirty());
  ASSERT_TRUE(c->m_pTopLabelImage && c->m_pBottomLabelImage);
  // The effect is held within 0 to 1, and a NaN becomes 1.
  c->setColorDepthEffect(std::nanf(""));
  EXPECT_EQ(c->m_fColorDepthEffect, 1.0f);
  c->setColorDepthEffect(-2.0f);
  EXPECT_EQ(c->m_fColorDepthEffect, 0.0f);
}

}  // namespace
