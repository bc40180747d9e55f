// The knob: drag law, Shift, integer stepping, glide, change events, images and drawing.

#include "gui/controls/knob/qelKnob.h"
#include "qelControlTestKit.h"
#include "../qelSkinTestUtil.h"
#include "support/qelTestMessagePresenter.h"

#include <cmath>

namespace {

// Each test starts with a knob at 0 in a range of 0 to 1, a scripted pointer and a list of the
// positions the panel receives. Motion is driven by calling stepMotion directly, one call per
// tick, so no test here waits for the knob's real timer.
class Knob : public qelControlWindowTest {
 protected:
  void SetUp() override {
    qelControlWindowTest::SetUp();
    // The base set-up can end without a frame; the panel must not be used then.
    if (!frame) return;
    // GetPosition is an int, so the list holds whole numbers even when the knob's value has a
    // fraction.
    panel->Bind(wxEVT_SCROLL_THUMBTRACK, [this](wxScrollEvent& e) { events.push_back(e.GetPosition()); });
    knob = new qelKnob(panel, 9, wxPoint(100, 50), wxSize(20, 20));
    knob->setMin(0);
    knob->setMax(1);
    knob->setValue(0);
  }
  // Presses, then moves the pointer up by the given pixels over ticks of `step` pixels.
  void drag(int pixels, int step = 1, bool shift = false) {
    // The press point and the later y values share one scale: stepMotion takes an absolute height,
    // so both must start at 500. Up means a smaller y. drag(60, 5) makes 12 ticks, drag(0) only
    // presses, and the button stays down until release() is called.
    input.pointer = wxPoint(500, 500);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.m_leftDown = true;
    knob->OnLDown(down);
    int y = 500;
    for (int moved = 0; moved < pixels; moved += step) {
      y -= step;
      knob->stepMotion(y, shift);
    }
  }
  void release() {
    wxMouseEvent up(wxEVT_LEFT_UP);
    knob->OnLUp(up);
  }
  std::vector<int> takeEvents() {
    // Queued events are delivered first, then the list is swapped out, so each call returns just
    // what arrived since the last one.
    flushEvents();
    std::vector<int> out;
    out.swap(events);
    return out;
  }
  qelScriptedInput input;
  qelKnob* knob = nullptr;
  std::vector<int> events;
};

// One pixel is worth 1.1 x 0.01 = 0.011 of the range, so 91 pixels give 1.001, which ends at the
// maximum. The second press starts again from height 500, and 45 pixels down take off 0.495,
// leaving about 0.505.
TEST_F(Knob, NinetyOnePixelsSweepTheRangeAtWeightZero) {
  drag(91);
  EXPECT_NEAR(knob->getValue(), 1.0f, 0.01f);
  drag(0);
  for (int i = 1; i <= 45; ++i) knob->stepMotion(500 + i, false);
  EXPECT_NEAR(knob->getValue(), 0.5f, 0.02f) << "dragging down lowers it";
  release();
}

TEST_F(Knob, ShiftIsTenTimesFiner) {
  drag(91, 1, true);
  EXPECT_NEAR(knob->getValue(), 0.1f, 0.005f);
  release();
}

TEST_F(Knob, StepsEveryTwentyPixelsAndLandsOnTheStepAtRelease) {
  knob->setMax(3);
  knob->m_bIntegerLocked = true;
  knob->setValue(0);
  // Drops whatever the set-up calls may have queued, so the list below belongs to the drag alone.
  takeEvents();
  drag(60, 5);
  EXPECT_EQ(knob->getValue(), 3.0f);
  EXPECT_EQ(takeEvents(), (std::vector<int>{0, 1, 2, 3})) << "an event only when the whole step changes";
  release();
  // The raw value rests in the middle of step 3, half a step from either neighbour, while getValue
  // reports the whole step. The range 0 to 3 has four steps, and the drawn position is 3 / 4.
  EXPECT_FLOAT_EQ(knob->m_fValue, 3.5f);
  EXPECT_EQ(knob->getValue(), 3.0f);
  EXPECT_FLOAT_EQ(knob->drawnPosition(), 0.75f);
}

TEST_F(Knob, HeldStillItStillReportsEveryTick) {
  // The press itself sends nothing, so the three events come from the three ticks.
  drag(0);
  for (int i = 0; i < 3; ++i) knob->stepMotion(500, false);
  EXPECT_EQ(takeEvents().size(), 3u);
  release();
}

TEST_F(Knob, DoubleClickGlidesToTheDefault) {
  knob->setValueAndDefault(0.25f);
  knob->setValue(1.0f);
  wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
  knob->OnDoubleClickControl(dclick);
  EXPECT_TRUE(knob->m_bGlide);
  EXPECT_TRUE(knob->m_timer.IsRunning());
  // No button is down, so the height of 0 plays no part: the value goes from 1.0 to 0.7 by the
  // glide alone. The limit of 100 in the loop below keeps a glide that never lands from hanging
  // the test.
  knob->stepMotion(0, false);
  EXPECT_NEAR(knob->getValue(), 1.0f - 0.4f * 0.75f, 1e-5f) << "40 % of the distance per tick";
  int ticks = 1;
  while (knob->m_bGlide && ticks < 100) {
    knob->stepMotion(0, false);
    ++ticks;
  }
  EXPECT_LT(ticks, 15);
  EXPECT_FLOAT_EQ(knob->getValue(), 0.25f) << "lands exactly at weight 0";
  wxTimer timer;
  wxTimerEvent tick(timer);
  // A timer tick after the glide has ended must leave the timer stopped, or an idle knob would go
  // on waking up.
  knob->OnTimer(tick);
  EXPECT_FALSE(knob->m_timer.IsRunning());
}

TEST_F(Knob, WeightCarriesTheKnobAfterRelease) {
  knob->m_fMovementWeight = 1.05f;
  drag(20);
  release();
  const float atRelease = knob->getValue();
  // The drag ended at height 480, so passing 480 again means no pointer movement, and any rise
  // comes from the remaining velocity.
  knob->stepMotion(480, false);
  EXPECT_GT(knob->getValue(), atRelease) << "coasting";
  const float v = knob->m_fVelocity;
  knob->stepMotion(480, false);
  // One tick applies the factor 0.9 x 1.05 = 0.945 twice, so the velocity falls to about 0.893 of
  // what it was.
  EXPECT_NEAR(knob->m_fVelocity / v, 0.9 * 1.05 * 0.9 * 1.05, 1e-3);
}

TEST_F(Knob, InvertedKnobTurnsTheSameWayAndReportsItsOwnSense) {
  auto* k = new qelKnob(panel, 10, wxPoint(200, 50), wxSize(20, 20));
  k->setMin(10);
  k->setMax(0);
  k->setValue(10);
  EXPECT_FLOAT_EQ(k->getNormalizedValue(), 0.0f);
  input.pointer = wxPoint(500, 500);
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.m_leftDown = true;
  k->OnLDown(down);
  k->stepMotion(490, false);
  // Ten pixels in one tick make 10 x 0.011 = 0.11 of the range. Counted from 10 down towards 0,
  // that is 10 - 1.1 = 8.9.
  EXPECT_NEAR(k->getNormalizedValue(), 0.11f, 1e-5f) << "1.1 x 0.01 per pixel on the first tick";
  EXPECT_NEAR(k->getValue(), 8.9f, 1e-4f);
  wxMouseEvent up(wxEVT_LEFT_UP);
  k->OnLUp(up);
}

TEST_F(Knob, AnnounceValueRunsTheParentAtOnce) {
  knob->setMax(10);
  knob->setValue(7.9f);
  knob->announceValue();
  // The list is read without flushEvents on purpose: an event that was merely queued would be
  // missing here. 7.9 arrives as 7.
  EXPECT_EQ(events, (std::vector<int>{7}));
}

TEST_F(Knob, MissingImagesAreReportedOncePerTypeAndNeverFromAPaint) {
  qelTestMessagePresenter presenter;
  auto* a = new qelKnob(panel, wxID_ANY, wxPoint(0, 0), wxSize(20, 20));
  a->setSkinPath("none");
  a->setType(77);
  auto* b = new qelKnob(panel, wxID_ANY, wxPoint(30, 0), wxSize(20, 20));
  b->setSkinPath("none");
  b->setType(77);
  // The second knob of type 77 adds no message, so what was reported is remembered beyond a single
  // knob.
  ASSERT_EQ(static_cast<int>(presenter.shown.size()), 1);
  EXPECT_EQ(presenter.shown[0].text, "Missing knob bitmaps for id 77");
  for (int i = 0; i < 3; ++i) {
    a->redraw(false);
    a->composeIfDirty();
  }
  EXPECT_EQ(static_cast<int>(presenter.shown.size()), 1);
}

TEST_F(Knob, DrawsBackBodyAndHandle) {
  qelTestMessagePresenter presenter;
  qelWriteSkinImage("kn/knob_back_0.png", 20, 20, wxColour(0, 0, 200));
  qelWriteSkinImage("kn/knob_rotate_0.png", 40, 40, wxColour(0, 200, 0));
  qelWriteSkinImage("kn/knob_overlay_0.png", 20, 20, wxColour(0, 0, 0), 0);
  qelWriteSkinImage("kn/knob_handle_min_0.png", 2, 2, wxColour(255, 0, 0));
  qelWriteSkinImage("kn/knob_handle_max_0.png", 2, 2, wxColour(255, 0, 0));
  auto* k = new qelKnob(panel, wxID_ANY, wxPoint(0, 0), wxSize(50, 50));
  k->setSkinPath("kn");
  k->setType(0);
  EXPECT_EQ(static_cast<int>(presenter.shown.size()), 0);
  // The knob was created at 50 x 50 and takes the size of its back plate. Pixels are stored blue,
  // green, red, alpha, so index 1 below is green and index 2 is red.
  EXPECT_EQ(k->m_iWidth, 20);
  ASSERT_TRUE(k->composeIfDirty());
  EXPECT_EQ(at(*k->m_pComposition, 10, 10)[1], 200) << "body in the middle";
  EXPECT_EQ(at(*k->m_pComposition, 0, 0), (Px{200, 0, 0, 255})) << "back plate in the corner";
  // Handle at the start of the sweep: lower left of the circle.
  const float angle = 3.926875f;
  // With centre 10, radius 6.5 and about 225 degrees, this gives the pixel (4, 13); the 1 taken
  // off is half of the 2 pixel handle.
  const int hx = static_cast<int>(10 + 6.5f * std::cos(angle) - 1);
  const int hy = static_cast<int>(10 - 6.5f * std::sin(angle) - 1);
  EXPECT_EQ(at(*k->m_pComposition, hx, hy)[2], 255);
  k->Enable(false);
  ASSERT_TRUE(k->composeIfDirty());
  EXPECT_NE(at(*k->m_pComposition, 0, 0)[0], 200) << "no back plate while disabled";
}

}  // namespace
