/*
 * Checks where a progress bar changes from its max picture to its min picture, first as plain
 * arithmetic and then in composed pixels. The shape of the images decides the drawing: wide bars
 * split at a column, tall ones at a row, and square ones blend as a whole.
 */
#include "gui/controls/progress/qelSimpleProgress.h"
#include "qelControlTestKit.h"
#include "../qelSkinTestUtil.h"

namespace {

TEST(ProgressSplit, LineAndFraction) {
  const qelSimpleProgress::Split s = qelSimpleProgress::split(0.375f, 100);
  EXPECT_EQ(s.whole, 37);
  EXPECT_FLOAT_EQ(s.fraction, 0.5f);
  EXPECT_EQ(qelSimpleProgress::split(1e30f, 100).whole, 101) << "held on the bar";
}

class Progress : public qelControlWindowTest {
 protected:
  // The width doubles as the skin type and is part of the file names, so bars of equal width share
  // their image files.
  qelSimpleProgress* bar(int w, int h, float value) {
    qelWriteSkinImage("pg/progress_min_" + std::to_string(w) + ".png", w, h, wxColour(0, 0, 0));
    qelWriteSkinImage("pg/progress_max_" + std::to_string(w) + ".png", w, h, wxColour(200, 200, 200));
    auto* b = new qelSimpleProgress(panel, wxID_ANY, wxPoint(0, 0), wxSize(w, h));
    b->setMin(0);
    b->setMax(1);
    b->setSkinPath("pg");
    b->setType(w);
    b->setValue(value);
    return b;
  }
};

TEST_F(Progress, HorizontalBarSplitsAtTheValue) {
  qelSimpleProgress* b = bar(100, 4, 0.375f);
  ASSERT_TRUE(b->composeIfDirty());
  EXPECT_EQ(at(*b->m_pComposition, 35, 1), grey(200));
  EXPECT_EQ(at(*b->m_pComposition, 36, 1), grey(100));
  EXPECT_EQ(at(*b->m_pComposition, 37, 1), grey(0));
}

// A quarter of 100 rows puts the split 25 rows above the bottom: row 74 takes the max picture, row
// 75 the min one.
TEST_F(Progress, VerticalBarFillsFromTheBottom) {
  qelSimpleProgress* b = bar(4, 100, 0.25f);
  ASSERT_TRUE(b->composeIfDirty());
  EXPECT_TRUE(b->m_bVertical);
  EXPECT_EQ(at(*b->m_pComposition, 1, 73), grey(200));
  EXPECT_EQ(at(*b->m_pComposition, 1, 74), grey(200));
  EXPECT_EQ(at(*b->m_pComposition, 1, 75), grey(0));
}

TEST_F(Progress, SquareBlendsAsAWhole) {
  qelSimpleProgress* b = bar(20, 20, 0.25f);
  ASSERT_TRUE(b->composeIfDirty());
  // 0.25 x 200 + 0.75 x 0 = 50.
  EXPECT_EQ(at(*b->m_pComposition, 10, 10), grey(50));
}

TEST_F(Progress, DisabledBarFadesIntoTheBackground) {
  qelSimpleProgress* b = bar(21, 20, 1.0f);
  // A black background adds nothing, so the result shows the bar's own share: about a third of
  // 200.
  b->SetBackgroundColour(*wxBLACK);
  b->Enable(false);
  ASSERT_TRUE(b->composeIfDirty());
  const int g = at(*b->m_pComposition, 10, 10)[1];
  EXPECT_NEAR(g, 66, 2);
}

}  // namespace
