/*
 * Checks how the text display draws its rows over a background image, when it reuses the finished
 * picture, and which row numbers and counts it accepts. Setting a text drops the picture, so the
 * next compose has to draw again.
 */
#include "gui/controls/textdisplay/qelTextDisplay.h"
#include "qelControlTestKit.h"
#include "../qelSkinTestUtil.h"

namespace {

class TextDisplay : public qelControlWindowTest {};

TEST_F(TextDisplay, RowsAreDrawnBetweenBackgroundAndHighlight) {
  qelWriteSkinImage("resources/images/textdisplay_background_0.png", 80, 40, wxColour(200, 220, 200));
  qelWriteSkinImage("resources/images/textdisplay_highlight_0.png", 80, 40, wxColour(0, 0, 0), 0);
  auto* d = new qelTextDisplay(panel, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
  d->setType(0);
  EXPECT_EQ(d->GetBestSize(), wxSize(80, 40));
  d->setRowCount(3);
  ASSERT_TRUE(d->compose());
  // The background's green is 220, so values below 150 come from the text, which is there without
  // any setText call.
  int dark = 0;
  for (int y = 5; y < 16; ++y)
    for (int x = 5; x < 60; ++x) dark += at(*d->m_pComposition, x, y)[1] < 150;
  EXPECT_GT(dark, 10) << "\"Welcome...\" in row 0";
  const qelBitmap* first = d->m_pComposition.get();
  EXPECT_TRUE(d->compose());
  EXPECT_EQ(d->m_pComposition.get(), first) << "cached";
  EXPECT_TRUE(d->setText("Row 2", 2));
  EXPECT_EQ(d->m_pComposition, nullptr);
}

TEST_F(TextDisplay, BadRowsAndMissingBackgroundAreHandled) {
  auto* d = new qelTextDisplay(panel, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
  // Rows run from 0 to 7: 8 and -1 are refused, while a row count is clamped to 1 to 8.
  EXPECT_FALSE(d->setText("x", 8));
  EXPECT_FALSE(d->setText("x", -1));
  d->setRowCount(20);
  EXPECT_EQ(d->m_iRowCount, 8);
  d->setRowCount(0);
  EXPECT_EQ(d->m_iRowCount, 1);
  d->setType(3);
  EXPECT_FALSE(d->compose()) << "no background, nothing drawn";
}

}  // namespace
