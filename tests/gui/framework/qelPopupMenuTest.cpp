// The skinned popup menu: geometry, hover, choosing and closing.

#include "gui/framework/qelPopupMenu.h"
#include "../controls/qelControlTestKit.h"

#include <wx/menu.h>
#include <wx/settings.h>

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
  qelScriptedInput input;
  std::vector<int> chosen;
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
  auto* sub = new wxMenu;
  sub->Append(31, "Inner");
  auto* menu = new wxMenu;
  menu->Append(21, "Plain");
  menu->AppendSubMenu(sub, "More");
  menu->AppendSeparator();
  qelPopupMenu* popup = qelPopupMenu::showPopupMenu(panel, menu);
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
  const int subItemId = menu->FindItemByPosition(1)->GetId();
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
