// The control base in a real window: press protocol, gestures, lost releases, the
// release timer, right click and MIDI learn, the value tip, enabling and moving.

#include "gui/controls/qelControl.h"
#include "gui/controls/qelTipWindow.h"
#include "gui/framework/qelPopupMenu.h"
#include "qelControlTestKit.h"
#include "support/qelTestLogRecorder.h"

#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

namespace {

// Records the hooks the base calls.
class HookControl : public qelControl {
 public:
  using qelControl::qelControl;
  void OnLDownControl(wxMouseEvent&) override { hooks.push_back("down"); }
  void OnLUpControl(wxMouseEvent&) override { hooks.push_back("up"); }
  void OnRDownControl(wxMouseEvent&) override { hooks.push_back("rdown"); }
  bool handlesRightClick() override { return ownRightClick; }
  std::vector<std::string> hooks;
  // The answer of handlesRightClick: true makes the control keep the right click for itself.
  bool ownRightClick = false;
};

// Hands built events straight to the control's handlers, so the tests need no real pointer. The
// scripted input stands in for the keyboard, pointer and clock, and the callback and hook lists
// keep the order of calls.
class ControlProtocol : public qelControlWindowTest {
 protected:
  void SetUp() override {
    qelControlWindowTest::SetUp();
    if (!frame) return;
    control = new HookControl(panel, wxID_ANY, wxPoint(100, 20), wxSize(40, 40));
    control->m_pCallback = &callback;
    // These tests send events without composing first, so the size is set by hand to match the
    // window.
    control->m_iWidth = control->m_iHeight = 40;
  }
  // The button state is given apart from the event type, because a motion with the button up is
  // how a lost release shows itself.
  static wxMouseEvent mouse(wxEventType type, int x, int y, bool leftDown) {
    wxMouseEvent e(type);
    e.SetPosition(wxPoint(x, y));
    e.m_leftDown = leftDown;
    return e;
  }
  void press() {
    wxMouseEvent e = mouse(wxEVT_LEFT_DOWN, 5, 5, true);
    control->OnLDown(e);
  }
  void release(int x = 5, int y = 5) {
    wxMouseEvent e = mouse(wxEVT_LEFT_UP, x, y, false);
    // Kept equal to the event's position, so a release at (60, 20) lies outside the 40 x 40
    // control whichever of the two is looked at.
    control->m_curMouse = wxPoint(x, y);
    control->OnLUp(e);
  }
  void move(int x, int y, bool leftDown) {
    wxMouseEvent e = mouse(wxEVT_MOTION, x, y, leftDown);
    control->OnMotion(e);
  }

  qelScriptedInput input;
  qelRecordingCallback callback;
  HookControl* control = nullptr;
};

TEST_F(ControlProtocol, PressAndReleaseBracketTheGesture) {
  press();
  EXPECT_TRUE(control->m_bMouseDown);
  EXPECT_TRUE(control->HasCapture());
  release();
  EXPECT_FALSE(control->m_bMouseDown);
  EXPECT_FALSE(control->HasCapture());
  EXPECT_EQ(callback.calls, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(control->hooks, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ControlProtocol, ASecondPressEndsTheFirstBeforeBeginningAgain) {
  press();
  press();
  EXPECT_EQ(callback.calls, (std::vector<std::string>{"begin", "end", "begin"}));
  EXPECT_EQ(control->hooks, (std::vector<std::string>{"down", "up", "down"}));
  // Gives the pointer capture back before the frame is destroyed; wxWidgets does not allow a
  // window to go while it holds the capture.
  release();
}

TEST_F(ControlProtocol, ALostReleaseIsReplayedAtTheNextMotion) {
  qelTestLogRecorder log;
  // Without the capture a release outside the control is not delivered to it, so the press stays
  // open until a motion arrives with the button up.
  control->m_bCaptureMouse = false;
  press();
  move(10, 10, false);
  EXPECT_FALSE(control->m_bMouseDown);
  // The button let go outside a control that does not hold the pointer: a user's gesture, no fault.
  EXPECT_TRUE(log.hasMessage("Missing a mouse up event. Forcing...", QEL_LOG_VERBOSE));
  EXPECT_EQ(log.count(QEL_LOG_BUG, ""), 0);
  // The forced release comes before the motion is reported, so the listener sees its gesture
  // closed first.
  EXPECT_EQ(callback.calls, (std::vector<std::string>{"begin", "end", "move"}));
}

TEST_F(ControlProtocol, AReleaseWithoutPressIsOnlyLogged) {
  qelTestLogRecorder log;
  release();
  // A listener must not get an "end" that had no "begin".
  EXPECT_TRUE(callback.calls.empty());
  EXPECT_TRUE(log.hasMessage("Mouse was not clicked", QEL_LOG_VERBOSE));
}

TEST_F(ControlProtocol, TheReleaseTimerEndsThePressOnce) {
  press();
  control->startReleaseTimer(500);
  ASSERT_TRUE(control->m_pReleaseTimer);
  EXPECT_TRUE(control->m_pReleaseTimer->IsRunning());
  EXPECT_EQ(control->m_pReleaseTimer->GetInterval(), 500);
  EXPECT_TRUE(control->m_pReleaseTimer->IsOneShot());
  // Calling the handler with an event made by hand saves waiting for the 500 ms to pass.
  wxTimerEvent fired(*control->m_pReleaseTimer);
  control->OnTimerLButUp(fired);
  EXPECT_FALSE(control->m_pReleaseTimer);
  EXPECT_FALSE(control->m_bMouseDown);
  // A negative interval starts no timer.
  control->startReleaseTimer(-1);
  EXPECT_FALSE(control->m_pReleaseTimer);
}

TEST_F(ControlProtocol, TheTipFollowsTheDragAndClosesAtAReleaseOutside) {
  control->setMin(0);
  control->setMax(10);
  control->setTipFormat("%.1f", false);
  press();
  move(20, 20, true);
  ASSERT_NE(qelTipWindow::current(), nullptr);
  EXPECT_EQ(qelTipWindow::current()->owner(), control);
  // x 60 is outside the control's width of 40, and the button is still down, which makes this a
  // drag and not a plain leave.
  wxMouseEvent leave = mouse(wxEVT_LEAVE_WINDOW, 60, 20, true);
  control->OnLeave(leave);
  EXPECT_NE(qelTipWindow::current(), nullptr) << "a drag keeps its tip outside the control";
  release(60, 20);
  EXPECT_EQ(qelTipWindow::current(), nullptr);
}

TEST_F(ControlProtocol, LeavingWithoutPressClosesAnyTip) {
  // The tip belongs to this second control, yet the leave goes to the first: there is one current
  // tip for all controls.
  auto* other = new HookControl(panel, wxID_ANY, wxPoint(200, 20), wxSize(40, 40));
  other->setTipFormat("tip", true);
  ASSERT_NE(qelTipWindow::current(), nullptr);
  wxMouseEvent leave = mouse(wxEVT_LEAVE_WINDOW, 60, 20, false);
  control->OnLeave(leave);
  EXPECT_EQ(qelTipWindow::current(), nullptr);
}

TEST_F(ControlProtocol, TipShowsTheCallersValue) {
  // The reversed range 10 to 0 shows the value 2 as given, not mirrored to 8. An integer lock cuts
  // 3.7 to 3.0 and does not round up to 4. 0.25 is exact in binary, and printf rounds such a tie
  // to the even digit, 0.2.
  const struct {
    float min, max, value;
    bool locked;
    const char* expected;
  } rows[] = {{10, 0, 2, false, "2.0"}, {0, 10, 3.7f, true, "3.0"}, {0, 1, 0.25f, false, "0.2"}};
  for (const auto& row : rows) {
    qelControl c;
    c.setMin(row.min);
    c.setMax(row.max);
    c.m_bIntegerLocked = row.locked;
    c.storeValue(row.value);
    c.m_sToolTip = "%.1f";
    EXPECT_EQ(c.tipText(), row.expected);
  }
}

TEST_F(ControlProtocol, MultiLineTipIsMeasuredWhole) {
  control->setTipFormat("one\ntwo", true);
  ASSERT_NE(qelTipWindow::current(), nullptr);
  const qelBitmap* image = qelTipWindow::current()->bitmap();
  ASSERT_NE(image, nullptr);
  // Two lines of at least 12 pixels each.
  EXPECT_GE(image->m_iHeight, 2 * 12);
  uint8_t r, g, b, a;
  ASSERT_TRUE(image->getPixel(0, 0, r, g, b, a));
  // The bytes are added as int, so the sum is 0 only if all three are 0, and below it is 765 only
  // if all three are 255.
  EXPECT_EQ(r + g + b, 0) << "black frame";
  ASSERT_TRUE(image->getPixel(2, 2, r, g, b, a));
  EXPECT_EQ(r + g + b, 3 * 255) << "white ground";
  EXPECT_EQ(a, 255);
  // An empty text closes the tip instead of showing an empty one.
  control->setTipFormat("", true);
  EXPECT_EQ(qelTipWindow::current(), nullptr);
}

TEST_F(ControlProtocol, RightClickOffersMidiLearnOnlyWhenBothFlagsAreSet) {
  int parentClicks = 0;
  wxPoint parentAt;
  panel->Bind(wxEVT_RIGHT_DOWN, [&](wxMouseEvent& e) {
    ++parentClicks;
    parentAt = e.GetPosition();
  });
  // One flag alone gives no menu, so the click goes on to the parent: (3, 4) in a control at (100,
  // 20) arrives as (103, 24).
  control->m_bMidiAware = true;
  wxMouseEvent click = mouse(wxEVT_RIGHT_DOWN, 3, 4, false);
  control->OnRDown(click);
  EXPECT_EQ(parentClicks, 1);
  EXPECT_EQ(parentAt, wxPoint(103, 24)) << "forwarded at the parent's coordinates";
  EXPECT_EQ(qelControl::takeMenuControl(), nullptr);

  control->m_bMidiLearnOffered = true;
  wxMouseEvent again = mouse(wxEVT_RIGHT_DOWN, 3, 4, false);
  control->OnRDown(again);
  EXPECT_EQ(parentClicks, 1);
  EXPECT_EQ(qelControl::takeMenuControl(), control);
  // takeMenuControl gives the control out once and forgets it, so the second call gets null.
  EXPECT_EQ(qelControl::takeMenuControl(), nullptr);
  // The hook runs for both clicks, whether forwarded or answered with the menu.
  EXPECT_EQ(control->hooks, (std::vector<std::string>{"rdown", "rdown"}));
}

TEST_F(ControlProtocol, MidiLearnMenuHoldsLearnAndClear) {
  control->m_bMidiAware = control->m_bMidiLearnOffered = true;
  wxMouseEvent click = mouse(wxEVT_RIGHT_DOWN, 3, 4, false);
  control->OnRDown(click);
  wxWindowList children = control->GetChildren();
  qelPopupMenu* popup = nullptr;
  // The menu opens as a child window of the control, so it is looked up there by its type.
  for (wxWindow* w : children)
    if (auto* p = dynamic_cast<qelPopupMenu*>(w)) popup = p;
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->rows().size(), 2u);
  int chosen = 0;
  control->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { chosen = e.GetId(); });
  wxMouseEvent over(wxEVT_MOTION);
  // y 30 falls on the second of the two rows, which is the clear command.
  over.SetPosition(wxPoint(10, 30));
  popup->OnMotion(over);
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  popup->OnMouseDown(down);
  wxMouseEvent up(wxEVT_LEFT_UP);
  popup->OnMouseUp(up);
  // The menu command is posted, not sent at once: chosen stays 0 until the pending events have
  // run.
  flushEvents();
  EXPECT_EQ(chosen, XRCID("IDS_QEL_CONTROL_MIDI_CLEAR"));
  // Choosing a row does not use up the remembered control, so a command handler can still ask
  // which control the menu was for.
  EXPECT_EQ(qelControl::takeMenuControl(), control);
}

TEST_F(ControlProtocol, OwnRightClickNeitherMenusNorForwards) {
  int parentClicks = 0;
  panel->Bind(wxEVT_RIGHT_DOWN, [&](wxMouseEvent&) { ++parentClicks; });
  control->ownRightClick = true;
  control->m_bMidiAware = control->m_bMidiLearnOffered = true;
  // Opens a tip first, to show that a right click closes it even when the control handles the
  // click itself.
  control->setTipFormat("x", true);
  wxMouseEvent click = mouse(wxEVT_RIGHT_DOWN, 3, 4, false);
  control->OnRDown(click);
  EXPECT_EQ(parentClicks, 0);
  EXPECT_EQ(qelControl::takeMenuControl(), nullptr);
  EXPECT_EQ(qelTipWindow::current(), nullptr);
  EXPECT_EQ(control->hooks, (std::vector<std::string>{"rdown"}));
}

TEST_F(ControlProtocol, MenuControlIsForgottenWhenItsControlIsDestroyed) {
  control->m_bMidiAware = control->m_bMidiLearnOffered = true;
  wxMouseEvent click = mouse(wxEVT_RIGHT_DOWN, 3, 4, false);
  control->OnRDown(click);
  // Deleted while its menu is still waiting for an answer; if the base kept the pointer,
  // takeMenuControl would return a destroyed control.
  delete control;
  control = nullptr;
  EXPECT_EQ(qelControl::takeMenuControl(), nullptr);
}

TEST_F(ControlProtocol, DisabledControlStoresWithoutRedrawing) {
  control->setMin(0);
  control->setMax(1);
  // Cleared first, so the mark seen after Enable(false) can only come from that call.
  control->m_bDirty = false;
  control->Enable(false);
  EXPECT_TRUE(control->m_bDirty);
  control->m_bDirty = false;
  float bound = 0;
  // setValue writes through this pointer, so bound has to stay in scope for the calls below.
  control->m_pfBound = &bound;
  control->setValue(0.5f);
  // The bound value follows even while the control is disabled; only the redraw is left out.
  EXPECT_EQ(bound, 0.5f);
  EXPECT_FALSE(control->m_bDirty);
  control->Enable(true);
  control->setValue(0.75f);
  EXPECT_TRUE(control->m_bDirty);
}

TEST_F(ControlProtocol, DefaultValueAndReset) {
  // No default has been stored yet, so there is nothing to go back to.
  EXPECT_FALSE(control->resetToDefault());
  control->setMin(0);
  control->setMax(1);
  control->setValueAndDefault(0.3f);
  // Changes the value alone; the default stays at 0.3.
  control->setValue(0.9f);
  EXPECT_TRUE(control->resetToDefault());
  EXPECT_FLOAT_EQ(control->getValue(), 0.3f);
}

TEST_F(ControlProtocol, MovingGivesThePositionOfTheCentre) {
  // The percentage is the centre, x plus half of 40, over the panel width of 750. 355 gives 375 /
  // 750, or 50; 740 gives 760 / 750, which is held at 100.
  const struct {
    int x;
    float percent;
  } rows[] = {{355, 50.0f}, {0, 20.0f / 750 * 100}, {740, 100.0f}};
  for (const auto& row : rows) {
    wxMoveEvent moved(wxPoint(row.x, 20));
    // ProcessEvent runs the handler before it returns, so the result can be checked at once.
    control->GetEventHandler()->ProcessEvent(moved);
    EXPECT_FLOAT_EQ(control->m_fPositionPercent, row.percent) << row.x;
    EXPECT_TRUE(control->m_bMoved);
  }
}

}  // namespace
