// Push and perspective buttons: toggling, momentary release, groups, code changes,
// binding, skin images and their composition.

#include "gui/controls/perspectivebutton/qelPerspectiveButton.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/qelDottedFrame.h"
#include "qelControlTestKit.h"
#include "../qelSkinTestUtil.h"

namespace {

// Records the id of each button event that reaches the panel. Presses and releases are handler
// calls without a real pointer, and the helpers take a qelControl, so they serve both button
// kinds.
class PushButton : public qelControlWindowTest {
 protected:
  void SetUp() override {
    qelControlWindowTest::SetUp();
    if (!frame) return;
    panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { clicks.push_back(e.GetId()); });
  }
  // The place follows from the id, 10 pixels apart for a width of 8, so buttons with different ids
  // do not overlap. The panel is the parent and destroys them.
  qelPushButton* button(int id, int group = 0, bool sticky = true) {
    auto* b = new qelPushButton(panel, id, wxPoint(10 * id, 10), wxSize(8, 8));
    b->m_iGroup = group;
    b->m_bSticky = sticky;
    return b;
  }
  static void press(qelControl* c) {
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.m_leftDown = true;
    c->OnLDown(down);
  }
  static void release(qelControl* c) {
    wxMouseEvent up(wxEVT_LEFT_UP);
    c->OnLUp(up);
  }
  void click(qelControl* c) {
    press(c);
    release(c);
  }
  // Delivers queued events before emptying the list, so a test can look at one action at a time.
  std::vector<int> takeClicks() {
    flushEvents();
    std::vector<int> out;
    out.swap(clicks);
    return out;
  }
  std::vector<int> clicks;
};

// The state changes at the press, and switching off sends a click just as switching on does.
TEST_F(PushButton, StickyButtonFlipsAtEachPressWithOneClickEach) {
  qelPushButton* b = button(1);
  click(b);
  EXPECT_TRUE(b->m_bPressed);
  click(b);
  EXPECT_FALSE(b->m_bPressed);
  EXPECT_EQ(takeClicks(), (std::vector<int>{1, 1}));
}

TEST_F(PushButton, MomentaryButtonFallsBackAtReleaseOrAfterTheDelay) {
  qelPushButton* b = button(1, 0, false);
  press(b);
  EXPECT_TRUE(b->m_bPressed);
  ASSERT_TRUE(b->m_pReleaseTimer);
  EXPECT_EQ(b->m_pReleaseTimer->GetInterval(), 500);
  // Held past the delay: the timer ends the press.
  wxTimerEvent fired(*b->m_pReleaseTimer);
  // The test calls the timer handler itself instead of waiting 500 ms. The release that follows
  // finds the button already up and must neither change it nor send a second click.
  b->OnTimerLButUp(fired);
  EXPECT_FALSE(b->m_bPressed);
  release(b);
  EXPECT_FALSE(b->m_bPressed);
  EXPECT_EQ(takeClicks(), (std::vector<int>{1})) << "one click, at the press";
}

// The exclusion looks at the group number and not at the class: a perspective button in group 3
// switches off a push button and the other way round.
TEST_F(PushButton, GroupMembersExcludeEachOtherAcrossButtonKinds) {
  qelPushButton* a = button(1, 3);
  qelPushButton* b = button(2, 3);
  auto* p = new qelPerspectiveButton(panel, 3, wxPoint(40, 10), wxSize(8, 8));
  p->m_iGroup = 3;
  click(a);
  // Throws away the click of the first button, so the next check sees only what pressing the
  // second one sends.
  takeClicks();
  click(b);
  EXPECT_FALSE(a->m_bPressed);
  EXPECT_TRUE(b->m_bPressed);
  EXPECT_EQ(takeClicks(), (std::vector<int>{2})) << "no event for the member switched off";
  click(p);
  EXPECT_FALSE(b->m_bPressed);
  EXPECT_TRUE(p->m_bPressed);
  click(a);
  EXPECT_FALSE(p->m_bPressed);
  // Pressing the active member switches it off, so a group is not a radio group that must keep one
  // choice.
  click(a);
  EXPECT_FALSE(a->m_bPressed) << "a group may have no member on";
}

// 0 is the default group of the helper. If it counted as a real group, unrelated buttons would
// switch each other off.
TEST_F(PushButton, GroupZeroOrNegativeFormsNoGroup) {
  for (int group : {0, -2}) {
    qelPushButton* a = button(1, group);
    qelPushButton* b = button(2, group);
    click(a);
    click(b);
    EXPECT_TRUE(a->m_bPressed && b->m_bPressed) << group;
  }
}

// The second argument of setPressed decides whether parent and callback hear of the change; the
// bound flag follows in both cases. As a click, one change gives one event and one begin and end
// pair. A call that leaves the state as it is stays silent even as a click.
TEST_F(PushButton, SetPressedFromCodeIsSilentUnlessAsClick) {
  qelRecordingCallback callback;
  qelPushButton* b = button(1);
  b->m_pCallback = &callback;
  bool flag = false;
  b->bindState(&flag);
  b->setPressed(true, false);
  EXPECT_TRUE(b->m_bPressed);
  EXPECT_TRUE(flag);
  EXPECT_TRUE(takeClicks().empty());
  EXPECT_TRUE(callback.calls.empty());
  b->setPressed(false, true);
  EXPECT_FALSE(b->m_bPressed);
  EXPECT_FALSE(flag);
  EXPECT_EQ(takeClicks(), (std::vector<int>{1}));
  EXPECT_EQ(callback.calls, (std::vector<std::string>{"begin", "end"}));
  b->setPressed(false, true);
  EXPECT_TRUE(takeClicks().empty()) << "no change, no click";
}

TEST_F(PushButton, MomentarySetPressedCanOnlySwitchOff) {
  qelPushButton* b = button(1, 0, false);
  b->setPressed(true, true);
  EXPECT_FALSE(b->m_bPressed);
  EXPECT_TRUE(takeClicks().empty());
  // The field is written directly because setPressed refuses to switch a momentary button on.
  b->m_bPressed = true;
  b->setPressed(false, false);
  EXPECT_FALSE(b->m_bPressed);
}

// Binding copies the flag into a sticky button at once. A momentary button stays up even though
// its flag is true, and the flag is left alone.
TEST_F(PushButton, BindStateTakesTheFlagOnStickyButtonsOnly) {
  qelPushButton* sticky = button(1);
  bool on = true;
  sticky->bindState(&on);
  EXPECT_TRUE(sticky->m_bPressed);
  qelPushButton* momentary = button(2, 0, false);
  bool kept = true;
  momentary->bindState(&kept);
  EXPECT_FALSE(momentary->m_bPressed);
  EXPECT_TRUE(kept) << "nothing written while the states agree";
}

// wxWidgets reports the second press of a fast pair as a double click instead of a button down.
// Unless that counts as a press, the button would miss every second click of a quick user; here it
// goes on, then off.
TEST_F(PushButton, DoubleClickIsASecondFullPress) {
  qelPushButton* b = button(1);
  press(b);
  release(b);
  wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
  b->OnDoubleClick(dclick);
  release(b);
  EXPECT_FALSE(b->m_bPressed);
  EXPECT_EQ(takeClicks(), (std::vector<int>{1, 1}));
}

TEST_F(PushButton, AnnounceValueRunsTheParentHandlerAtOnce) {
  qelPushButton* b = button(7);
  b->announceValue();
  // Read without flushEvents, so the event must have been handled inside announceValue. The
  // button's own state does not change.
  EXPECT_EQ(clicks, (std::vector<int>{7}));
  EXPECT_FALSE(b->m_bPressed);
}

// A trailing slash in the path makes no difference, and "@" finds the image stored without a
// folder. An off image alone is enough (type 3), while an on image alone is not (type 4) and gives
// the 1 x 1 placeholder, as does a type without images. The skin counts as loaded in every case.
TEST_F(PushButton, SkinImagesAndPlaceholders) {
  qelWriteSkinImage("sk/pushbutton_on_1.png", 6, 4, wxColour(0, 200, 0));
  qelWriteSkinImage("sk/pushbutton_off_1.png", 6, 4, wxColour(200, 0, 0));
  qelWriteSkinImage("pushbutton_off_3.png", 5, 5, wxColour(0, 0, 200));
  qelWriteSkinImage("sk/pushbutton_on_4.png", 6, 4, wxColour(0, 200, 0));
  const struct {
    const char* path;
    int type;
    int w, h;
  } rows[] = {{"sk/", 1, 6, 4}, {"@", 3, 5, 5}, {"sk", 4, 1, 1}, {"sk", 9, 1, 1}};
  for (const auto& row : rows) {
    qelPushButton* b = button(1);
    b->setSkinPath(row.path);
    b->setType(row.type);
    EXPECT_TRUE(b->m_bSkinLoaded);
    EXPECT_EQ(b->m_iWidth, row.w) << row.path << row.type;
    EXPECT_EQ(b->m_iHeight, row.h) << row.path << row.type;
  }
}

TEST_F(PushButton, ComposesTheImageOfItsState) {
  qelWriteSkinImage("sk/pushbutton_on_1.png", 6, 4, wxColour(0, 200, 0));
  qelWriteSkinImage("sk/pushbutton_off_1.png", 6, 4, wxColour(200, 0, 0));
  qelPushButton* b = button(1);
  b->setSkinPath("sk");
  b->setType(1);
  ASSERT_TRUE(b->composeIfDirty());
  // Blue comes first in a pixel, so this is the red off image. The state change below has to mark
  // the button dirty, or composeIfDirty would return false.
  EXPECT_EQ(at(*b->m_pComposition, 3, 2), (Px{0, 0, 200, 255}));
  b->setPressed(true, false);
  ASSERT_TRUE(b->composeIfDirty());
  EXPECT_EQ(at(*b->m_pComposition, 3, 2), (Px{0, 200, 0, 255}));
}

// The red square covers 0 to 3 both ways in a 6 x 6 image. In the pressed picture (0, 0) is empty
// and (4, 4) is red, which only a move right and down can give. The spare border also leaves room
// for the shadow, checked at (5, 5) outside the square.
TEST(PushButtonImages, OnlyAnOffImageGivesAShiftedPressedState) {
  qelBitmap source(6, 6);
  paint(source, Px{0, 0, 0, 0});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) put(source, x, y, Px{0, 0, 255, 255});
  std::unique_ptr<qelBitmap> on, off;
  qelPushButton::makeStatesFromOffImage(source, on, off);
  ASSERT_TRUE(on && off);
  EXPECT_EQ(at(*off, 0, 0), (Px{0, 0, 255, 255}));
  EXPECT_EQ(at(*on, 0, 0)[3], 0) << "pressed picture moved right and down";
  EXPECT_EQ(at(*on, 4, 4), (Px{0, 0, 255, 255}));
  EXPECT_GT(at(*off, 5, 5)[3], 0) << "soft shadow";
  EXPECT_EQ(at(*off, 5, 5)[2], 0) << "black shadow";
}

// Counting starts with an inverted corner: 255 - 10 = 245 at columns 0 and 2, while column 1 keeps
// 10.
TEST(PushButtonImages, HoverFrameInvertsEveryOtherEdgePixel) {
  qelBitmap image = solid(4, 3, grey(10));
  qelInvertDottedFrame(image, wxRect(0, 0, 4, 3));
  EXPECT_EQ(at(image, 0, 0), grey(245));
  EXPECT_EQ(at(image, 1, 0), grey(10));
  EXPECT_EQ(at(image, 2, 0), grey(245));
  EXPECT_EQ(at(image, 1, 1), grey(10)) << "inside untouched";
}

}  // namespace
