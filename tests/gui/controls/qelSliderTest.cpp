// The slider: track geometry, thumb drawing, dragging, alpha check and zero travel.

#include "gui/controls/slider/qelSlider.h"
#include "qelControlTestKit.h"
#include "../qelSkinTestUtil.h"
#include "support/qelTestLogRecorder.h"

namespace {

class Slider : public qelControlWindowTest {
 protected:
  // The slider is h pixels high and its thumb 8, so without a label the travel is h - 8. Pass
  // unitRange false when the test sets its own range.
  qelSlider* make(int h, const char* label = "", bool unitRange = true) {
    qelWriteSkinImage("sl/slider_0_top.png", 10, 8, wxColour(0, 200, 0));
    qelWriteSkinImage("sl/slider_0_bottom.png", 10, 8, wxColour(200, 0, 0));
    auto* s = new qelSlider(panel, 4, wxPoint(10, 10), wxSize(10, h));
    s->setLabel(label);
    if (unitRange) {
      s->setMin(0);
      s->setMax(1);
    }
    s->setSkinPath("sl");
    s->setType(0);
    return s;
  }
  // Calls the three mouse handlers directly in the order of a real drag, so no event loop is
  // needed. Both y values are in the slider's own pixels.
  void dragTo(qelSlider* s, int pressY, int toY) {
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(5, pressY));
    down.m_leftDown = true;
    s->OnLDown(down);
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(wxPoint(5, toY));
    move.m_leftDown = true;
    s->OnMotion(move);
    wxMouseEvent up(wxEVT_LEFT_UP);
    s->OnLUp(up);
  }
};

TEST_F(Slider, ThumbShowsTopImageAtTheTopAndBottomImageAtTheBottom) {
  qelSlider* s = make(100);
  s->setValue(1.0f);
  ASSERT_TRUE(s->composeIfDirty());
  EXPECT_EQ(s->travel(), 92);
  // The thumb covers rows 0 to 7 at value 1 and 92 to 99 at value 0; rows 4 and 96 lie in its
  // middle. Px holds blue first, so wxColour(200, 0, 0) reads back as {0, 0, 200, 255}.
  EXPECT_EQ(at(*s->m_pComposition, 5, 4), (Px{0, 200, 0, 255}));
  s->setValue(0.0f);
  ASSERT_TRUE(s->composeIfDirty());
  EXPECT_EQ(at(*s->m_pComposition, 5, 96), (Px{0, 0, 200, 255}));
}

TEST_F(Slider, ALabelTakesTwentyFourPixelsOfTravel) {
  qelSlider* s = make(100, "Mix");
  ASSERT_TRUE(s->composeIfDirty());
  // The label takes 12 pixels at each end: 100 - 24 = 76, less the 8 pixel thumb gives 68.
  EXPECT_EQ(s->m_track, wxRect(0, 12, 10, 76));
  EXPECT_EQ(s->travel(), 68);
}

TEST_F(Slider, DragMapsThePointerAndReportsAtOnce) {
  std::vector<int> values;
  panel->Bind(wxEVT_SCROLL_THUMBTRACK, [&](wxScrollEvent& e) { values.push_back(e.GetPosition()); });
  qelSlider* s = make(100);
  s->setMax(10);
  s->composeIfDirty();
  // A press beside the thumb moves the thumb centre to the pointer.
  dragTo(s, 20, 50);
  // (50 - 4) / 92 is 0.5, so the value is 5.
  EXPECT_NEAR(s->getValue(), 10.0f * (1.0f - (50.0f - 4.0f) / 92.0f), 1e-4f);
  EXPECT_EQ(values.size(), 1u) << "processed at once, not queued";
}

TEST_F(Slider, InvertedSliderFollowsThePointerWhileItsValueRunsTheOtherWay) {
  qelSlider* s = make(100, "", false);
  s->setMin(10);
  s->setMax(0);
  s->composeIfDirty();
  // Row 4 is the thumb's centre at the top: normalised 1, hence 10 + 1 * (0 - 10) = 0.
  dragTo(s, 50, 4);
  EXPECT_NEAR(s->getNormalizedValue(), 1.0f, 1e-5f);
  EXPECT_NEAR(s->getValue(), 0.0f, 1e-4f);
}

TEST_F(Slider, DragsAreIgnoredWithoutTravel) {
  // The thumb fills the whole height; mapping a pointer here would divide by a travel of 0.
  qelSlider* s = make(8);
  s->setValue(0.5f);
  s->composeIfDirty();
  EXPECT_EQ(s->travel(), 0);
  dragTo(s, 4, 2);
  EXPECT_EQ(s->getValue(), 0.5f);
}

TEST(SliderAlpha, OnlyImagesWithoutAlphaAreSolidified) {
  qelTestLogRecorder log;
  qelBitmap none(3, 3);
  qelSlider::solidifyAlphaIfMissing(none);
  EXPECT_EQ(at(none, 2, 2)[3], 255);
  EXPECT_TRUE(log.hasMessage("Bitmap has no alpha, solidifying alpha channel", QEL_LOG_STATUS));
  qelBitmap some(3, 3);
  // A single pixel with alpha above 0 is enough for the image to count as having alpha, so the
  // others stay at 0.
  some.setPixel(1, 1, 0, 0, 0, 7);
  qelSlider::solidifyAlphaIfMissing(some);
  EXPECT_EQ(at(some, 2, 2)[3], 0);
  EXPECT_TRUE(log.hasMessage("Bitmap has alpha, leaving alpha channel untouced", QEL_LOG_STATUS));
}

}  // namespace
