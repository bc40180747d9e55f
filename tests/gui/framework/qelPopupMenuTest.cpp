// The skinned popup menu: geometry, hover, choosing, disabled items and closing.

#include "gui/framework/qelPopupMenu.h"
#include "gui/input/qelEscapeCloser.h"
#include "gui/skin/qelContrast.h"
#include "../qelDrawnTextContrast.h"
#include "../controls/qelControlTestKit.h"

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <iterator>

namespace {

class PopupMenu : public qelControlWindowTest {
 protected:
  void SetUp() override {
    qelControlWindowTest::SetUp();
    if (!frame) return;
    input.pointer = panel->ClientToScreen(wxPoint(100, 100));
    panel->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { chosen.push_back(e.GetId()); });
  }
  static void moveTo(qelPopupMenu* popup, int x, int y) {
    wxMouseEvent e(wxEVT_MOTION);
    e.SetPosition(wxPoint(x, y));
    popup->OnMotion(e);
  }
  static void clickAt(qelPopupMenu* popup, wxEventType down, wxEventType up) {
    wxMouseEvent d(down);
    popup->OnMouseDown(d);
    wxMouseEvent u(up);
    popup->OnMouseUp(u);
  }
  // "Plain" (21) and the sub-menu "More" holding "Inner" (31), then a separator if asked.
  qelPopupMenu* showWithSubMenu(bool separator) {
    auto* sub = new wxMenu;
    sub->Append(31, "Inner");
    auto* menu = new wxMenu;
    menu->Append(21, "Plain");
    menu->AppendSubMenu(sub, "More");
    if (separator) menu->AppendSeparator();
    shown = menu;
    return qelPopupMenu::showPopupMenu(panel, menu);
  }
  // Escape as the window with the keyboard focus gets it: the popup never has the focus.
  void pressEscape() {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(panel);
    panel->GetEventHandler()->ProcessEvent(key);
  }
  qelScriptedInput input;
  std::vector<int> chosen;
  wxMenu* shown = nullptr;  // the menu showWithSubMenu handed over
};

TEST_F(PopupMenu, RowsAndSizeFollowTheItems) {
  auto* menu = new wxMenu;
  menu->Append(11, "First");
  menu->AppendSeparator();
  menu->Append(12, "A longer second item");
  qelPopupMenu* popup = qelPopupMenu::showPopupMenu(panel, menu);
  qelBitmap measure(1, 1);
  measure.m_iTextSize = 14;
  int w = 0, h = 0;
  measure.getTextExtent("A longer second item", &w, &h);
  EXPECT_EQ(popup->GetSize(), wxSize(w + 12, 54));
  ASSERT_EQ(popup->rows().size(), 3u);
  EXPECT_EQ(popup->rows()[1], wxRect(0, 26, w + 12, 2));
  EXPECT_EQ(popup->rows()[2], wxRect(0, 28, w + 12, 26));
  EXPECT_EQ(popup->GetScreenPosition(), input.pointer - wxPoint(2, 6));
  popup->closeAll();
  flushEvents();
}

TEST_F(PopupMenu, SubMenuAddsTheArrowAndOpensBeside) {
  qelPopupMenu* popup = showWithSubMenu(true);
  qelBitmap measure(1, 1);
  measure.m_iTextSize = 14;
  int w = 0, h = 0, w2 = 0, aw = 0, ah = 0;
  measure.getTextExtent("Plain", &w, &h);
  measure.getTextExtent("More", &w2, &h);
  w = std::max(w, w2);
  measure.getTextExtent(">", &aw, &ah);
  EXPECT_EQ(popup->GetSize().x, w + aw + 12);
  moveTo(popup, 5, 30);
  ASSERT_NE(popup->child(), nullptr);
  EXPECT_EQ(popup->openRow(), 1);
  EXPECT_EQ(popup->child()->GetScreenPosition().x, popup->GetScreenPosition().x + popup->GetSize().x - 2);
  moveTo(popup, 5, 53);
  EXPECT_NE(popup->child(), nullptr) << "a separator keeps the sub-menu";
  moveTo(popup, 5, 5);
  EXPECT_EQ(popup->child(), nullptr) << "another item closes it";
  const int subItemId = shown->FindItemByPosition(1)->GetId();
  moveTo(popup, 5, 30);
  clickAt(popup, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP);
  flushEvents();
  EXPECT_EQ(chosen, (std::vector<int>{subItemId})) << "the item's own id";
}

TEST_F(PopupMenu, ChoosingNeedsPressAndReleaseOnOneRow) {
  auto* menu = new wxMenu;
  menu->Append(41, "One");
  menu->Append(42, "Two");
  qelPopupMenu* popup = qelPopupMenu::showPopupMenu(panel, menu);
  clickAt(popup, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP);
  flushEvents();
  EXPECT_TRUE(chosen.empty()) << "no motion yet";
  moveTo(popup, 5, 5);
  wxMouseEvent d(wxEVT_LEFT_DOWN);
  popup->OnMouseDown(d);
  moveTo(popup, 5, 30);
  wxMouseEvent u(wxEVT_LEFT_UP);
  popup->OnMouseUp(u);
  flushEvents();
  EXPECT_TRUE(chosen.empty()) << "pressed on one row, released on another";
  clickAt(popup, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP);
  EXPECT_TRUE(chosen.empty()) << "posted, not handled within the handler";
  flushEvents();
  EXPECT_EQ(chosen, (std::vector<int>{42})) << "the right button chooses too";
}

// A disabled entry (the face menu's Tweak of a module without pages) is drawn faint and
// can be neither hovered nor chosen; the entries around it work as before.
TEST_F(PopupMenu, ADisabledItemIsFaintAndCannotBeChosen) {
  auto* menu = new wxMenu;
  menu->Append(41, "Tweak...");
  menu->Append(42, "Tweak...");
  menu->Enable(42, false);
  qelPopupMenu* popup = qelPopupMenu::showPopupMenu(panel, menu);
  const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
  const wxRect first = wxRect(popup->rows()[0]).Deflate(2), second = wxRect(popup->rows()[1]).Deflate(2);
  const double enabledInk = qelStemContrast(*popup->normalImage(), first, background);
  const double disabledInk = qelStemContrast(*popup->normalImage(), second, background);
  EXPECT_GE(enabledInk, kQelMinTextContrast);
  EXPECT_GT(disabledInk, 1.0) << "still there to read";
  EXPECT_LT(disabledInk, enabledInk * 0.75) << "but faint";
  moveTo(popup, 5, 30);
  clickAt(popup, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP);
  flushEvents();
  EXPECT_TRUE(chosen.empty()) << "a disabled entry does nothing";
  ASSERT_FALSE(qelEscapeCloser::openPopups().empty()) << "and the menu stays open";
  moveTo(popup, 5, 5);
  clickAt(popup, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP);
  flushEvents();
  EXPECT_EQ(chosen, (std::vector<int>{41}));
}

// Escape closes the popup opened last, as in a native menu: the sub-menu first, then the
// menu, with nothing chosen; without an open popup the key goes on as before.
TEST_F(PopupMenu, EscapeClosesTheSubMenuThenTheMenu) {
  qelPopupMenu* popup = showWithSubMenu(false);
  const wxWindowID id = popup->GetId();
  moveTo(popup, 5, 30);
  ASSERT_NE(popup->child(), nullptr);
  EXPECT_EQ(qelEscapeCloser::openPopups().size(), 2u);
  pressEscape();
  flushEvents();
  EXPECT_EQ(popup->child(), nullptr) << "the sub-menu closed";
  EXPECT_EQ(popup->openRow(), -1) << "hovering its row opens it again";
  ASSERT_NE(wxWindow::FindWindowById(id), nullptr) << "the menu stays";
  EXPECT_TRUE(popup->IsShown());
  moveTo(popup, 5, 30);
  EXPECT_NE(popup->child(), nullptr);
  pressEscape();
  pressEscape();
  flushEvents();
  EXPECT_EQ(wxWindow::FindWindowById(id), nullptr);
  EXPECT_TRUE(qelEscapeCloser::openPopups().empty());
  EXPECT_TRUE(chosen.empty());
  int reached = 0;
  panel->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent&) { ++reached; });
  pressEscape();
  EXPECT_EQ(reached, 1) << "no popup: the key is the window's again";
}

TEST_F(PopupMenu, TimerClosesTheChainWhenThePointerLeaves) {
  auto* menu = new wxMenu;
  menu->Append(51, "One");
  qelPopupMenu* popup = qelPopupMenu::showPopupMenu(panel, menu);
  wxWindowID id = popup->GetId();
  wxTimer timer;
  wxTimerEvent tick(timer);
  popup->OnTimer(tick);
  flushEvents();
  EXPECT_NE(wxWindow::FindWindowById(id), nullptr) << "pointer inside: stays";
  input.pointer = wxPoint(1200, 1000);
  popup->OnTimer(tick);
  flushEvents();
  EXPECT_EQ(wxWindow::FindWindowById(id), nullptr);
}

TEST_F(PopupMenu, HighlightImageDiffersFromNormal) {
  auto* menu = new wxMenu;
  menu->Append(61, "One");
  qelPopupMenu* popup = qelPopupMenu::showPopupMenu(panel, menu);
  uint8_t r0, g0, b0, a0, r1, g1, b1, a1;
  ASSERT_TRUE(popup->normalImage()->getPixel(0, 0, r0, g0, b0, a0));
  EXPECT_EQ(r0 + g0 + b0, 0) << "black frame";
  ASSERT_TRUE(popup->normalImage()->getPixel(3, 3, r0, g0, b0, a0));
  ASSERT_TRUE(popup->highlightImage()->getPixel(3, 3, r1, g1, b1, a1));
  EXPECT_EQ(wxColour(r0, g0, b0), wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
  EXPECT_EQ(wxColour(r1, g1, b1), wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
  popup->closeAll();
  flushEvents();
}

}  // namespace

// Near the screen's bottom or right edge the menu opens upwards or leftwards from the
// pointer, as a native popup menu does; it never leaves the screen.
TEST_F(PopupMenu, StaysOnTheScreenNearItsEdges) {
  const wxRect screen = wxDisplay(0u).GetClientArea();
  const wxSize size(180, 300);
  const struct {
    wxPoint pointer;
    int leftEdge;  // the pointer's x for a root menu, the parent's left edge for a sub-menu
    wxPoint at;
  } rows[] = {
      {{400, 300}, 400, {398, 294}},                                                     // room below and right
      {{400, screen.GetBottom() - 20}, 400, {398, screen.GetBottom() - 20 + 6 - 300}},  // opens upwards
      {{screen.GetRight() - 50, 300}, screen.GetRight() - 50, {screen.GetRight() - 50 + 2 - 180, 294}},
      // A sub-menu that does not fit right of its parent opens left of it.
      {{screen.GetRight() - 30, 300}, screen.GetRight() - 200, {screen.GetRight() - 200 + 2 - 180, 294}},
      // Taller than the room above and below: pinned to the top.
      {{400, screen.GetBottom() - 20}, 400, {398, screen.y}},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    const auto& row = rows[i];
    const wxSize s = i == 4 ? wxSize(180, screen.height + 40) : size;
    const wxPoint wanted(row.leftEdge == row.pointer.x ? row.pointer.x - 2 : screen.GetRight() - 2, row.pointer.y - 6);
    EXPECT_EQ(qelPopupMenu::placeOnScreen(wanted, s, row.pointer, row.leftEdge), row.at);
  }
}

// Menu texts read on their backgrounds whatever the theme's colours, in the colours asked
// for and in the pixels drawn (inside the normal look's border).
TEST_F(PopupMenu, TextsReadOnTheirBackgrounds) {
  auto* menu = new wxMenu;
  menu->Append(11, "Delete module");
  qelPopupMenu* popup = qelPopupMenu::showPopupMenu(panel, menu);
  const struct {
    const qelBitmap* image;
    wxColour background;
  } looks[] = {{popup->normalImage(), wxSystemSettings::GetColour(wxSYS_COLOUR_MENU)},
               {popup->highlightImage(), wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)}};
  for (const auto& look : looks) {
    SCOPED_TRACE(look.background.GetAsString(wxC2S_HTML_SYNTAX).utf8_string());
    EXPECT_GE(qelContrastRatio(look.image->m_textColour, look.background), kQelMinTextContrast);
    const wxRect inside(2, 2, look.image->m_iWidth - 4, look.image->m_iHeight - 4);
    EXPECT_GE(qelStemContrast(*look.image, inside, look.background), kQelMinTextContrast);
  }
  popup->closeAll();
  flushEvents();
}
