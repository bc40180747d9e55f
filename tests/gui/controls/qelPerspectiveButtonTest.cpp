/*
 * Checks how a button picks its picture from its place across the parent, first through the static
 * calculations and then through composed pixels. frameMix turns position, parent width and frame
 * count into two strip rows and a weight, and faceShift moves the pressed face sideways. The
 * window tests load skin images, which set the control's size, and then compare the composition of
 * the released and the pressed state.
 */
#include "gui/controls/perspectivebutton/qelPerspectiveButton.h"
#include "qelControlTestKit.h"
#include "../qelSkinTestUtil.h"

namespace {

// The position in the strip is 4 * x / 750 for five frames, and t is the weight of rowA. At 749
// this is 3.995, so row 3 keeps only 0.005 and row 4 gets the rest. Pressed frames follow the
// released ones, hence 5 added to both rows. Left of the parent the rows stay at 0 and 1.
TEST(PerspectiveFrames, PositionChoosesAndBlendsStripFrames) {
  const struct {
    float x;
    bool pressed;
    int rowA, rowB;
    float t;
  } rows[] = {{375, false, 2, 3, 1.0f}, {375, true, 7, 8, 1.0f}, {0, false, 0, 1, 1.0f}, {0, true, 5, 6, 1.0f},
              {749, false, 3, 4, 1.0f - (4.0f * 749.0f / 750.0f - 3.0f)}, {-50, false, 0, 1, 1.0f - (4.0f * -50.0f / 750.0f + 1.0f)}};
  for (const auto& row : rows) {
    qelPerspectiveButton::FrameMix mix;
    ASSERT_TRUE(qelPerspectiveButton::frameMix(row.x, 750.0f, 5, row.pressed, mix));
    EXPECT_EQ(mix.rowA, row.rowA) << row.x;
    EXPECT_EQ(mix.rowB, row.rowB) << row.x;
    EXPECT_NEAR(mix.t, row.t, 1e-5f) << row.x;
  }
  qelPerspectiveButton::FrameMix mix;
  ASSERT_TRUE(qelPerspectiveButton::frameMix(562, 750.0f, 5, false, mix));
  EXPECT_EQ(mix.rowA, 2);
  EXPECT_LT(mix.t, 0.01f) << "frame 3 takes nearly all the weight";
  // Without frames the result is false, so a caller has to check it before using the mix.
  EXPECT_FALSE(qelPerspectiveButton::frameMix(0, 750.0f, 0, false, mix)) << "a strip of one frame";
  ASSERT_TRUE(qelPerspectiveButton::frameMix(1e9f, 750.0f, 5, false, mix));
  EXPECT_EQ(mix.rowA, 4);
}

// The shift is positive at the left edge, zero in the middle and negative at the right edge; its
// largest size here is 0.3 x 40 = 12.
TEST(PerspectiveFrames, PressedFaceShiftsTowardsTheMiddle) {
  EXPECT_EQ(qelPerspectiveButton::faceShift(40, 0, 750), 12);
  EXPECT_EQ(qelPerspectiveButton::faceShift(40, 375, 750), 0);
  EXPECT_EQ(qelPerspectiveButton::faceShift(40, 750, 750), -12);
}

// A width of 0 cannot be divided by, so the position is ignored and row 2 of 5 comes out, as for
// 375 in 750.
TEST(PerspectiveFrames, AParentWithoutWidthCountsAsTheMiddle) {
  EXPECT_EQ(qelPerspectiveButton::faceShift(40, 30, 0), 0);
  qelPerspectiveButton::FrameMix mix;
  ASSERT_TRUE(qelPerspectiveButton::frameMix(30, 0, 5, false, mix));
  EXPECT_EQ(mix.rowA, 2);
}

class PerspectiveButton : public qelControlWindowTest {};

TEST_F(PerspectiveButton, FacesAreFourTimesTheControl) {
  qelWriteSkinImage("pb/perspectivebutton_on_0.png", 160, 96, wxColour(0, 200, 0));
  qelWriteSkinImage("pb/perspectivebutton_off_0.png", 160, 96, wxColour(200, 0, 0));
  qelWriteSkinImage("pb/perspectivebutton_off_1.png", 163, 96, wxColour(200, 0, 0));
  const struct {
    int type, w, h;
  } rows[] = {{0, 40, 24}, {1, 40, 24}, {2, 1, 1}};
  // 160 x 96 gives 40 x 24. Type 1 has only an off image, and its 163 pixels still give 40 because
  // the remainder is dropped. Type 2 has no image at all and becomes 1 x 1.
  for (const auto& row : rows) {
    auto* b = new qelPerspectiveButton(panel, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
    b->setSkinPath("pb");
    b->setType(row.type);
    EXPECT_EQ(b->m_iWidth, row.w) << row.type;
    EXPECT_EQ(b->m_iHeight, row.h) << row.type;
  }
}

TEST_F(PerspectiveButton, ComposesTheStripFrameUnderTheFace) {
  // Ten 4 x 4 frames, frame k grey 20k; faces only cover the left half of the control.
  qelBitmap strip(4, 40);
  // Every frame has its own grey, so a wrong row or an unwanted blend shows in the pixel value.
  for (int k = 0; k < 10; ++k)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) put(strip, x, 4 * k + y, grey(static_cast<uint8_t>(20 * k)));
  qelWriteSkinBitmap("pb/filmstrip_5.png", strip);
  qelBitmap face(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) put(face, x, y, Px{0, 0, 250, 255});
  qelWriteSkinBitmap("pb/perspectivebutton_off_0.png", face);
  // 375 is the middle of a parent 750 wide, which selects frame 2 unblended and leaves the pressed
  // face unshifted. The face shrinks from 16 to 4 pixels and covers columns 0 and 1, so (3, 3)
  // shows the strip in both states.
  auto* b = new qelPerspectiveButton(panel, wxID_ANY, wxPoint(375, 0), wxSize(4, 4));
  // The shape id names the film strip file and is set before the skin path and type, which bring
  // in the images.
  b->m_iShapeId = 5;
  b->setSkinPath("pb");
  b->setType(0);
  ASSERT_TRUE(b->composeIfDirty());
  EXPECT_EQ(at(*b->m_pComposition, 3, 3), grey(40)) << "released: frame 2";
  EXPECT_EQ(at(*b->m_pComposition, 0, 0), (Px{0, 0, 250, 255})) << "the reduced face";
  b->setPressed(true, false);
  ASSERT_TRUE(b->composeIfDirty());
  EXPECT_EQ(at(*b->m_pComposition, 3, 3), grey(140)) << "pressed: frame 7";
}

}  // namespace
