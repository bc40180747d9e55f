#pragma once

// A menu shown as a popup that the program draws itself. The call returns at once; a
// chosen item reaches the owner later as a posted menu command with the item's id.
// Hovering an item with a sub-menu opens a further popup beside it; the popups of one
// call form a chain below the root. The chain closes when an item is chosen or when a
// timer tick finds the pointer outside every popup of it (popups rarely get the focus
// on X11, so focus loss is not relied on). Escape closes the popup opened last. A
// disabled item is drawn faint and can be neither hovered nor chosen.

#include <wx/menu.h>
#include <wx/popupwin.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

class qelBitmap;

class qelPopupMenu : public wxPopupWindow {
 public:
  static constexpr int kTimerId = 501;
  static constexpr int kTextSize = 14;
  static constexpr float kDisabledInk = 0.4f;  // the opacity of a disabled item's text

  // Takes the menu over; returns the root popup (callers need not keep it).
  static qelPopupMenu* showPopupMenu(wxWindow* owner, wxMenu* menu);
  // Row height of an item kind: separators 2, normal and check items 26, others 0.
  static int rowHeight(wxItemKind kind);
  // Top-left corner of a popup of that size: the wanted place, moved so that the popup
  // stays on the pointer's screen. leftEdge is where a popup opening leftwards ends: the
  // pointer, or the parent menu's left edge.
  static wxPoint placeOnScreen(const wxPoint& wanted, const wxSize& size, const wxPoint& pointer, int leftEdge);

  qelPopupMenu();
  ~qelPopupMenu() override;
  void create(wxWindow* parent, wxWindow* owner, qelPopupMenu* root, wxMenu* menu);

  void openSubmenu(int row);
  bool isPointerInChain() const;
  void closeAll();

  const std::vector<wxRect>& rows() const { return m_rows; }
  qelPopupMenu* child() const { return m_pChild; }
  int openRow() const { return m_iOpenRow; }
  const qelBitmap* normalImage() const { return m_pNormal.get(); }
  const qelBitmap* highlightImage() const { return m_pHighlight.get(); }

  void OnMotion(wxMouseEvent& event);
  void OnMouseDown(wxMouseEvent& event);
  void OnMouseUp(wxMouseEvent& event);
  void OnTimer(wxTimerEvent& event);

 private:
  void OnClose(wxCloseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  // The row that contains the stored pointer and can be hovered; -1 for none.
  int rowAtPointer() const;
  bool rowEnabled(size_t row) const;
  void render();

  wxMenu* m_pMenu = nullptr;  // shown menu; the root owns it
  std::vector<wxRect> m_rows;
  wxTimer m_timer;
  std::unique_ptr<qelBitmap> m_pNormal;
  std::unique_ptr<qelBitmap> m_pHighlight;
  wxWindow* m_pOwner = nullptr;  // receives the menu command
  wxPoint m_pointer;             // of the last motion, client coordinates
  qelPopupMenu* m_pChild = nullptr;
  int m_iOpenRow = -1;
  qelPopupMenu* m_pRoot = nullptr;
  int m_iPressedRow = -1;
  bool m_bClosing = false;

  wxDECLARE_EVENT_TABLE();
};
