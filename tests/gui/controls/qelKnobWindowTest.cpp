// A knob in a shown window, turned with synthetic pointer events through the X server.

#include "support/qelPointerLock.h"
#include "gui/controls/knob/qelKnob.h"
#include "qelControlTestKit.h"
#include "../qelSkinTestUtil.h"
#include "support/qelTestMessagePresenter.h"

#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cmath>

namespace {

class KnobWindow : public qelControlWindowTest {
 protected:
  // Lets the event loop run for a while: pointer events and the knob's timer.
  static void pump(int rounds) {
    for (int i = 0; i < rounds; ++i) {
      wxYield();
      wxMilliSleep(5);
    }
  }
};

TEST_F(KnobWindow, DraggingUpTurnsValueAndPictureByPointer) {
  qelPointerLock pointer;  // the X pointer is shared with parallel tests
  qelTestMessagePresenter presenter;
  qelWriteSkinImage("kn/knob_back_0.png", 40, 40, wxColour(30, 30, 30));
  qelBitmap body(80, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) put(body, x, y, x < 40 ? Px{0, 0, 220, 255} : Px{220, 0, 0, 255});
  qelWriteSkinBitmap("kn/knob_rotate_0.png", body);
  qelWriteSkinImage("kn/knob_overlay_0.png", 40, 40, wxColour(0, 0, 0), 0);
  auto* knob = new qelKnob(panel, 21, wxPoint(100, 100), wxSize(40, 40));
  knob->setMin(0);
  knob->setMax(1);
  knob->setValue(0);
  knob->setSkinPath("kn");
  knob->setType(0);
  int events = 0;
  panel->Bind(wxEVT_SCROLL_THUMBTRACK, [&](wxScrollEvent&) { ++events; });
  frame->Raise();
  pump(20);
  ASSERT_TRUE(knob->composeIfDirty());
  const std::string before = bytesOf(*knob->m_pComposition);

  // Other windows of a parallel test run may take the focus, which ends a press as it
  // should; a drag cut short that way is tried again. The drag law itself is checked
  // without a window; here the value must rise and the picture turn.
  wxUIActionSimulator sim;
  const wxPoint centre = knob->ClientToScreen(wxPoint(20, 20));
  for (int attempt = 0; attempt < 5; ++attempt) {
    knob->setValue(0);
    frame->Raise();
    sim.MouseMove(centre);
    pump(10);
    sim.MouseDown();
    pump(10);
    for (int dy = 1; dy <= 45; ++dy) {
      sim.MouseMove(centre - wxPoint(0, dy));
      pump(1);
    }
    pump(10);
    sim.MouseUp();
    pump(20);
    if (std::fabs(knob->getValue() - 0.5f) < 0.1f) break;
  }

  // A press cut short by another window's focus may end after a pixel or two.
  EXPECT_GT(knob->getValue(), 0.0f);
  EXPECT_LT(knob->getValue(), 0.6f);
  EXPECT_GT(events, 0);
  EXPECT_FALSE(knob->m_bMouseDown);
  knob->Refresh();
  pump(5);
  ASSERT_TRUE(knob->composeIfDirty());
  EXPECT_NE(bytesOf(*knob->m_pComposition), before) << "the body turned";
}

}  // namespace
