#pragma once

// The list window a drop-down opens over itself: 300 pixels wide, at most 15 rows of
// 16 pixels, every other row striped, the drop-down's selected item inverted, the row
// under the pointer framed, a scroll bar for longer lists. A click on a row hands its
// index back through the owner's pending index and a posted menu command; staying
// away from the popup for half a second, or Escape, closes it without a choice.

#include <wx/popupwin.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

class qelBitmap;
class qelDropDown;

struct qelDropDownRow {
  int id = 0;
  wxString text;
  int value = 0;
  wxString extra;
  int index = 0;  // the item's position in the drop-down's list: what a choice returns
  wxRect rect;    // in the popup; width 0 while the row is not drawn
};

class qelDropDownExpanded2 : public wxPopupWindow {
 public:
  static constexpr int kCloseTimerId = 501;
  static constexpr int kWidth = 300;
  static constexpr int kRowHeight = 16;
  static constexpr int kMaxVisibleRows = 15;
  static constexpr int kMargin = 4;

  qelDropDownExpanded2();
  ~qelDropDownExpanded2() override;

  void createFor(qelDropDown* owner);
  // The first row shown: the selected row in the middle where the list allows.
  static int topRowFor(int selectedRow, int visibleRows, int rowCount);
  // Place p and size s of the scroll thumb in a track of visibleRows x 16 pixels.
  static void thumbGeometry(int visibleRows, int rowCount, int topRow, int& p, int& s);
  // The whole window's picture: the list image with the selection and the hover frame.
  void composeFrame(qelBitmap& out);

  // Closes at once (hidden, destroyed at idle time), leaving the owner's pointer clear.
  void closeNow();
  // The owner is going away: nothing may reach back to it.
  void forgetOwner() { m_pOwner = nullptr; }

  void OnLeave(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnMouseUp(wxMouseEvent& event);
  void OnMouseDown(wxMouseEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnTimer(wxTimerEvent& event);

  const std::vector<qelDropDownRow>& rows() const { return m_rows; }
  int topRow() const { return m_iTopRow; }
  int selectedRow() const { return m_iSelectedRow; }
  int hoveredRow() const { return m_iHoveredRow; }
  const wxRect& thumbRect() const { return m_thumbRect; }
  bool closeTimerRunning() const { return m_closeTimer.IsRunning(); }

 private:
  void copyRows();
  void drawListImage(int w, int h);
  void scrollTo(int topRow);
  void OnClose(wxCloseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}

  qelDropDown* m_pOwner = nullptr;
  wxTimer m_closeTimer;
  std::unique_ptr<qelBitmap> m_pListImage;  // cached rows and scroll bar; null: draw again
  std::unique_ptr<qelBitmap> m_pGloss;
  std::unique_ptr<qelBitmap> m_pThumb;
  std::unique_ptr<qelBitmap> m_pThumbActive;
  std::vector<qelDropDownRow> m_rows;
  int m_iVisibleRows = 0;
  bool m_bNeedsScrollBar = false;
  int m_iScrollBarWidth = 0;
  int m_iTopRow = 0;
  int m_iSelectedRow = -1;
  int m_iHoveredRow = -1;
  wxRect m_thumbRect;
  bool m_bDragging = false;
  bool m_bThumbHovered = false;
  int m_iDragStartY = 0;
  int m_iDragStartTop = 0;
  bool m_bClosing = false;

  wxDECLARE_EVENT_TABLE();
};
