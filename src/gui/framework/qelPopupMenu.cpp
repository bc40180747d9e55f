#include "gui/framework/qelPopupMenu.h"

#include "gui/input/qelEscapeCloser.h"
#include "gui/input/qelInputState.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelContrast.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/settings.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(qelPopupMenu, wxPopupWindow)
  EVT_MOTION(qelPopupMenu::OnMotion)
  EVT_LEFT_UP(qelPopupMenu::OnMouseUp)
  EVT_RIGHT_UP(qelPopupMenu::OnMouseUp)
  EVT_CLOSE(qelPopupMenu::OnClose)
  EVT_TIMER(qelPopupMenu::kTimerId, qelPopupMenu::OnTimer)
  EVT_PAINT(qelPopupMenu::OnPaint)
  EVT_ERASE_BACKGROUND(qelPopupMenu::OnEraseBackground)
  EVT_RIGHT_DOWN(qelPopupMenu::OnMouseDown)
  EVT_LEFT_DOWN(qelPopupMenu::OnMouseDown)
wxEND_EVENT_TABLE()

qelPopupMenu* qelPopupMenu::showPopupMenu(wxWindow* owner, wxMenu* menu) {
  auto* popup = new qelPopupMenu;
  popup->create(owner, owner, nullptr, menu);
  return popup;
}

int qelPopupMenu::rowHeight(wxItemKind kind) {
  switch (kind) {
    case wxITEM_SEPARATOR:
      return 2;
    case wxITEM_NORMAL:
    case wxITEM_CHECK:
      return 26;
    default:
      return 0;
  }
}

wxPoint qelPopupMenu::placeOnScreen(const wxPoint& wanted, const wxSize& size, const wxPoint& pointer, int leftEdge) {
  const int index = wxDisplay::GetFromPoint(pointer);
  const wxRect screen = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
  wxPoint at = wanted;
  // Like a native menu: upwards from the pointer when it does not fit below, to the left
  // (of the pointer, or of the parent menu) when it does not fit to the right.
  if (at.y + size.y > screen.GetBottom() + 1) at.y = pointer.y + 6 - size.y;
  if (at.x + size.x > screen.GetRight() + 1) at.x = leftEdge + 2 - size.x;
  at.x = std::clamp(at.x, screen.x, std::max(screen.x, screen.GetRight() + 1 - size.x));
  at.y = std::clamp(at.y, screen.y, std::max(screen.y, screen.GetBottom() + 1 - size.y));
  return at;
}

qelPopupMenu::qelPopupMenu() : m_pointer(0, 0) {}

qelPopupMenu::~qelPopupMenu() {
  qelEscapeCloser::closed(this);
  if (m_pRoot == this) delete m_pMenu;
}

void qelPopupMenu::create(wxWindow* parent, wxWindow* owner, qelPopupMenu* root, wxMenu* menu) {
  wxPopupWindow::Create(parent, wxBORDER_NONE);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_pMenu = menu;
  m_pOwner = owner;
  m_iPressedRow = -1;
  m_pointer = wxPoint(-1, -1);
  m_pChild = nullptr;
  m_iOpenRow = -1;
  m_pRoot = root ? root : this;
  render();

  const wxPoint mouse = qelInputState::get().pointerOnScreen();
  const bool submenu = parent != owner;
  const int x = submenu ? parent->GetScreenPosition().x + parent->GetSize().x : mouse.x;
  const wxPoint at = placeOnScreen(wxPoint(x - 2, mouse.y - 6), wxSize(m_pNormal->m_iWidth, m_pNormal->m_iHeight),
                                   mouse, submenu ? parent->GetScreenPosition().x : mouse.x);
  SetSize(at.x, at.y, m_pNormal->m_iWidth, m_pNormal->m_iHeight);
  if (m_pRoot == this) {
    m_timer.SetOwner(this, kTimerId);
    m_timer.Stop();
    m_timer.Start(500);
  }
  Show();
  qelEscapeCloser::opened(this);
}

void qelPopupMenu::render() {
  qelBitmap scratch(1, 1);
  scratch.m_iTextSize = kTextSize;
  scratch.m_bTextBold = false;
  int textWidth = 0;
  int height = 0;
  bool anySubmenu = false;
  static const wxMenuItemList none;
  const wxMenuItemList& items = m_pMenu ? m_pMenu->GetMenuItems() : none;
  for (const wxMenuItem* item : items) {
    int w = 0;
    int h = 0;
    scratch.getTextExtent(item->GetItemLabel(), &w, &h);
    textWidth = std::max(textWidth, w);
    anySubmenu = anySubmenu || item->GetSubMenu();
    height += rowHeight(item->GetKind());
  }
  int arrowWidth = 0;
  int arrowHeight = 0;
  scratch.getTextExtent(">", &arrowWidth, &arrowHeight);
  if (anySubmenu) textWidth += arrowWidth;
  const int width = textWidth + 12;

  m_pNormal = std::make_unique<qelBitmap>(width, height);
  m_pHighlight = std::make_unique<qelBitmap>(width, height);
  const struct {
    qelBitmap* image;
    wxSystemColour background;
    wxSystemColour text;
  } looks[] = {{m_pNormal.get(), wxSYS_COLOUR_MENU, wxSYS_COLOUR_MENUTEXT},
               {m_pHighlight.get(), wxSYS_COLOUR_HIGHLIGHT, wxSYS_COLOUR_HIGHLIGHTTEXT}};
  for (const auto& look : looks) {
    look.image->tintRect(wxSystemSettings::GetColour(look.background), 0, 0, 10000, 10000, 1.0f);
    look.image->m_iTextSize = kTextSize;
    look.image->m_bTextBold = false;
    // Some themes answer menu text colours that barely differ from the menu's background.
    look.image->m_textColour =
        qelReadableTextColour(wxSystemSettings::GetColour(look.text), wxSystemSettings::GetColour(look.background));
  }
  m_pNormal->drawBorder(*wxBLACK);

  m_rows.clear();
  int y = 0;
  for (const wxMenuItem* item : items) {
    const int h = rowHeight(item->GetKind());
    // A disabled entry is drawn faint, as a native menu greys it.
    const float ink = item->IsEnabled() ? 1.0f : kDisabledInk;
    for (const auto& look : looks) {
      look.image->drawText(item->GetItemLabel(), 6, y + 6, ink);
      if (item->GetSubMenu()) look.image->drawText(">", textWidth - arrowWidth, y + h / 2 - arrowHeight / 2, ink);
      if (item->IsSeparator())
        look.image->drawBevelFrame(wxRect(3, y + h - 1, width - 5, 2), wxColour(128, 128, 128), true);
    }
    m_rows.emplace_back(0, y, width, h);
    y += h;
  }
}

bool qelPopupMenu::rowEnabled(size_t row) const {
  const wxMenuItem* item = m_pMenu && row < m_pMenu->GetMenuItemCount() ? m_pMenu->FindItemByPosition(row) : nullptr;
  return item != nullptr && item->IsEnabled();
}

int qelPopupMenu::rowAtPointer() const {
  for (size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].height > 2 && m_rows[i].Contains(m_pointer) && rowEnabled(i)) return static_cast<int>(i);
  return -1;
}

void qelPopupMenu::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (!m_pNormal || !m_pHighlight || m_pNormal->m_iWidth < 1 || m_pNormal->m_iHeight < 1) return;
  dc.DrawBitmap(m_pNormal->toWxBitmap(), 0, 0, false);
  const int row = rowAtPointer();
  if (row < 0) return;
  const wxRect r = m_rows[static_cast<size_t>(row)].Deflate(2);
  qelBitmap part(r.width, r.height);
  part.copyRect(m_pHighlight.get(), 0, 0, r.width, r.height, r.x, r.y);
  dc.DrawBitmap(part.toWxBitmap(), r.x, r.y, false);
}

void qelPopupMenu::OnMotion(wxMouseEvent& event) {
  m_pointer = event.GetPosition();
  const int row = rowAtPointer();
  if (row >= 0) openSubmenu(row);
  Refresh(false);
}

void qelPopupMenu::openSubmenu(int row) {
  if (row == m_iOpenRow) return;
  if (m_pChild) {
    m_pChild->Close(true);
    m_pChild = nullptr;
  }
  m_iOpenRow = -1;
  if (!m_pMenu || row < 0 || row >= static_cast<int>(m_pMenu->GetMenuItemCount())) return;
  wxMenu* sub = m_pMenu->FindItemByPosition(static_cast<size_t>(row))->GetSubMenu();
  if (!sub) return;
  m_iOpenRow = row;
  m_pChild = new qelPopupMenu;
  m_pChild->create(this, m_pOwner, m_pRoot, sub);
}

void qelPopupMenu::OnMouseDown(wxMouseEvent&) { m_iPressedRow = rowAtPointer(); }

void qelPopupMenu::OnMouseUp(wxMouseEvent&) {
  const int row = rowAtPointer();
  if (row < 0 || row != m_iPressedRow) return;
  if (m_pOwner) {
    wxCommandEvent chosen(wxEVT_MENU, m_pMenu->FindItemByPosition(static_cast<size_t>(row))->GetId());
    m_pOwner->GetEventHandler()->AddPendingEvent(chosen);
  }
  closeAll();
}

void qelPopupMenu::closeAll() { m_pRoot->Close(true); }

void qelPopupMenu::OnClose(wxCloseEvent&) {
  if (m_bClosing) return;
  m_bClosing = true;
  qelEscapeCloser::closed(this);
  if (m_pChild) m_pChild->Close(false);
  m_pChild = nullptr;
  // A sub-menu closed on its own (Escape) leaves its menu open; hovering the row opens it again.
  if (auto* parent = dynamic_cast<qelPopupMenu*>(GetParent()); parent != nullptr && parent->m_pChild == this) {
    parent->m_pChild = nullptr;
    parent->m_iOpenRow = -1;
  }
  // Destroyed at idle time: a handler of this popup may still be running.
  Hide();
  if (m_pRoot == this) m_timer.Stop();
  wxTheApp->ScheduleForDestruction(this);
}

void qelPopupMenu::OnTimer(wxTimerEvent&) {
  if (!isPointerInChain()) closeAll();
}

bool qelPopupMenu::isPointerInChain() const {
  const wxPoint mouse = qelInputState::get().pointerOnScreen();
  for (const qelPopupMenu* p = m_pRoot; p; p = p->m_pChild)
    if (wxRect(p->ClientToScreen(wxPoint(0, 0)), p->GetClientSize()).Contains(mouse)) return true;
  return false;
}
