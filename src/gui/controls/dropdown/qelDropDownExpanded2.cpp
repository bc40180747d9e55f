/*
 * Shows a drop-down's items in a popup and reports the one clicked. createFor() copies the owner's
 * items into rows, after which painting and mouse handling work on that copy. Drawing goes through
 * a cached list image that also sets each visible row's rectangle, which the hover test relies on;
 * scrolling or a change of the thumb's look drops the cache. A choice is left in the owner's
 * pending index and announced by a queued command, and closing runs through closeNow(), which
 * detaches from the owner before the window is destroyed.
 */
#include "gui/controls/dropdown/qelDropDownExpanded2.h"

#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/dropdown/qelDropDown.h"
#include "gui/controls/qelDottedFrame.h"
#include "gui/input/qelEscapeCloser.h"
#include "gui/input/qelInputState.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelColour.h"
#include "gui/skin/qelContrast.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(qelDropDownExpanded2, wxPopupWindow)
  EVT_LEAVE_WINDOW(qelDropDownExpanded2::OnLeave)
  EVT_MOTION(qelDropDownExpanded2::OnMotion)
  EVT_LEFT_UP(qelDropDownExpanded2::OnMouseUp)
  EVT_RIGHT_UP(qelDropDownExpanded2::OnMouseUp)
  EVT_CLOSE(qelDropDownExpanded2::OnClose)
  EVT_TIMER(qelDropDownExpanded2::kCloseTimerId, qelDropDownExpanded2::OnTimer)
  EVT_PAINT(qelDropDownExpanded2::OnPaint)
  EVT_ERASE_BACKGROUND(qelDropDownExpanded2::OnEraseBackground)
  EVT_RIGHT_DOWN(qelDropDownExpanded2::OnMouseDown)
  EVT_LEFT_DOWN(qelDropDownExpanded2::OnMouseDown)
  EVT_MOUSEWHEEL(qelDropDownExpanded2::OnMouseWheel)
wxEND_EVENT_TABLE()

qelDropDownExpanded2::qelDropDownExpanded2() { QEL_SCOPE("qelDropDownExpanded2::qelDropDownExpanded2"); }

// Repeats the detaching of closeNow() for a popup destroyed without it. The comparison with this
// keeps the owner's pointer intact if it already names another popup.
qelDropDownExpanded2::~qelDropDownExpanded2() {
  QEL_SCOPE("qelDropDownExpanded2::~qelDropDownExpanded2");
  qelEscapeCloser::closed(this);
  if (m_pOwner && m_pOwner->m_pPopup == this) m_pOwner->m_pPopup = nullptr;
}

// With 40 rows and 15 visible, row 20 gives 20 - 7 = 13, and row 38 gives 31, cut to 25 so that
// the last page stays full. No selection (-1) gives 0. visibleRows must not exceed rowCount, or
// the result is negative.
int qelDropDownExpanded2::topRowFor(int selectedRow, int visibleRows, int rowCount) {
  const int top = std::max(selectedRow - visibleRows / 2, 0);
  return std::min(top, rowCount - visibleRows);
}

// With 15 of 60 rows visible the track is 240 pixels and the thumb 60; top row 30 puts it at 120.
// rowCount must not be 0, which holds because a scroll bar is drawn only for lists longer than the
// visible rows.
void qelDropDownExpanded2::thumbGeometry(int visibleRows, int rowCount, int topRow, int& p, int& s) {
  const int track = visibleRows * kRowHeight;
  s = static_cast<int>(static_cast<float>(track) * (static_cast<float>(visibleRows) / static_cast<float>(rowCount)));
  p = static_cast<int>((static_cast<float>(topRow) / static_cast<float>(rowCount)) * static_cast<float>(track));
  if (p + s > track) p = track - s;
}

void qelDropDownExpanded2::createFor(qelDropDown* owner) {
  wxPopupWindow::Create(owner, wxNO_BORDER);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_bDragging = m_bThumbHovered = false;
  m_pOwner = owner;
  copyRows();
  QEL_LOG(QEL_LOG_VERBOSE, "qelDropDown has %d items in the list", static_cast<int>(m_rows.size()));
  const int rowCount = static_cast<int>(m_rows.size());
  m_iVisibleRows = std::min(rowCount, kMaxVisibleRows);
  m_bNeedsScrollBar = m_iVisibleRows != rowCount;
  const wxPoint at = owner->GetParent() ? owner->GetParent()->ClientToScreen(owner->GetPosition())
                                        : owner->ClientToScreen(wxPoint(0, 0));
  SetSize(at.x, at.y, kWidth, m_iVisibleRows * kRowHeight + 2 * kMargin);
  m_iSelectedRow = -1;
  // The owner's selection is a list index, while rows may be sorted, so the row is looked up by
  // its stored index; without a match it stays -1.
  for (int r = 0; r < rowCount; ++r)
    if (m_rows[static_cast<size_t>(r)].index == owner->m_iSelected) {
      m_iSelectedRow = r;
      break;
    }
  m_iHoveredRow = -1;
  m_iTopRow = topRowFor(m_iSelectedRow, m_iVisibleRows, rowCount);
  m_iScrollBarWidth = m_bNeedsScrollBar ? 12 : 0;
  m_closeTimer.SetOwner(this, kCloseTimerId);
  qelEscapeCloser::opened(this);
}

// The index is stored before sorting, so it still names the item in the owner's list: values 5, 2,
// 9 give rows with the indexes 1, 0, 2.
void qelDropDownExpanded2::copyRows() {
  m_rows.clear();
  int index = 0;
  for (const qelDropDownItem& item : m_pOwner->m_items)
    m_rows.push_back({item.id, item.text, item.value, item.extra, index++, wxRect()});
  // Numbered lists show in value order; equal values keep the list's order.
  if (m_pOwner->m_bNumbered)
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const qelDropDownRow& a, const qelDropDownRow& b) { return a.value < b.value; });
}

void qelDropDownExpanded2::drawListImage(int w, int h) {
  const wxColour bg = m_pOwner ? m_pOwner->GetBackgroundColour() : *wxWHITE;
  const wxColour fg = qelReadableTextColour(m_pOwner ? m_pOwner->GetForegroundColour() : *wxBLACK, bg);
  const wxColour stripe = qelMixColours(fg, bg, 0.1f);
  const bool numbered = m_pOwner && m_pOwner->m_bNumbered;
  const int textX = numbered ? 32 : 4;
  m_pListImage = std::make_unique<qelBitmap>(w, h);
  qelBitmap& image = *m_pListImage;
  image.tintRect(bg, 0, 0, 10000, 10000, 1.0f);
  image.shadeBevel(wxRect(0, 0, w, h), -96);
  image.m_iTextSize = 12;
  image.m_textColour = fg;
  // Rows scrolled out of view keep width 0, so OnMotion does not match them by a rectangle from an
  // earlier position.
  for (qelDropDownRow& row : m_rows) row.rect.width = 0;
  int y = kMargin;
  const int rowCount = static_cast<int>(m_rows.size());
  for (int r = 0; r < m_iVisibleRows && m_iTopRow + r < rowCount; ++r, y += kRowHeight) {
    const int i = m_iTopRow + r;
    qelDropDownRow& row = m_rows[static_cast<size_t>(i)];
    row.rect = wxRect(0, y, kWidth - m_iScrollBarWidth, kRowHeight);
    // Striped by the row's place in the list, not on the screen, so a row keeps its stripe while
    // scrolling.
    if (i % 2 == 0) image.fillRect(stripe, 1, y, row.rect.width - 2, y + kRowHeight, -1, -1, -1, -1);
    if (numbered) {
      image.m_bTextBold = true;
      image.drawText(wxString::Format("%d", row.value), 4, y + 2, 1.0f);
    }
    image.m_bTextBold = false;
    image.drawText(row.text, textX, y + 2, 1.0f);
  }
  if (m_bNeedsScrollBar) {
    const int track = m_iVisibleRows * kRowHeight;
    image.fillRect(stripe, w - 12, kMargin, w - 12 + 11, kMargin + track, -1, -1, -1, -1);
    image.shadeBevel(wxRect(w - 12, kMargin, 12, track), 96);
    int p = 0;
    int s = 0;
    thumbGeometry(m_iVisibleRows, rowCount, m_iTopRow, p, s);
    m_thumbRect = wxRect(w - 12, kMargin + p, 12, s + 1);
    const bool active = m_bDragging || m_bThumbHovered;
    const wxColour thumb = qelMixColours(fg, bg, 0.33f);
    const wxColour thumbActive = qelAdjustColour(qelMixColours(fg, bg, 0.4f), 0.05f);
    const wxRect& t = m_thumbRect;
    image.fillRect(active ? thumbActive : thumb, t.x, t.y, t.x + t.width - 1, t.y + t.height - 1, -1, -1, -1, -1);
    image.shadeBevel(t, active ? -128 : -64);
    image.addBitmapRect(active ? m_pThumbActive.get() : m_pThumb.get(), t.x, t.y, t.width - 2, t.height - 2, 0, 0,
                        1.0f);
  }
  image.drawBitmap(m_pGloss.get(), 0, 0, 0.25f);
}

void qelDropDownExpanded2::composeFrame(qelBitmap& out) {
  const wxSize size = GetClientSize();
  if (!m_pGloss) {
    m_pGloss = std::make_unique<qelBitmap>(kWidth, 96);
    m_pGloss->fillCornerFade(*wxWHITE);
    m_pThumb = std::make_unique<qelBitmap>(24, 24);
    m_pThumb->fillCornerFade(wxColour(128, 128, 128));
    m_pThumbActive = std::make_unique<qelBitmap>(32, 32);
    m_pThumbActive->fillCornerFade(wxColour(96, 96, 96));
  }
  // Has to come before the row rectangles are used below, since drawing the list is what sets
  // them.
  if (!m_pListImage) drawListImage(size.x, size.y);
  out.create(m_pListImage->m_iWidth, m_pListImage->m_iHeight);
  out.copyFrom(m_pListImage.get());
  const int textX = m_pOwner && m_pOwner->m_bNumbered ? 32 : 4;
  // Plain lists start the bar at x = 2 and numbered ones at 28, which leaves the number column out
  // of the inversion.
  const int x0 = textX - 4 >= 3 ? textX - 4 : 2;
  const int width = m_pListImage->m_iWidth - m_iScrollBarWidth - x0 - 1;
  // Also false for -1, as the top row is never negative; this guards the indexing of m_rows below.
  const auto shown = [this](int row) { return row >= m_iTopRow && row < m_iTopRow + m_iVisibleRows; };
  if (shown(m_iSelectedRow)) {
    const int y = m_rows[static_cast<size_t>(m_iSelectedRow)].rect.y;
    qelBitmap part(width, kRowHeight);
    part.copyRect(m_pListImage.get(), 0, 0, width, kRowHeight, x0, y);
    part.invert();
    out.pasteBitmap(&part, x0, y, width, kRowHeight, 0, 0);
  }
  if (shown(m_iHoveredRow) && !m_bDragging && !m_bThumbHovered)
    qelInvertDottedFrame(out, wxRect(x0, m_rows[static_cast<size_t>(m_iHoveredRow)].rect.y, width, kRowHeight));
}

void qelDropDownExpanded2::OnPaint(wxPaintEvent&) {
  // Created even when there is nothing to draw: a paint handler must make its paint DC, or some
  // platforms keep sending paint events.
  wxPaintDC dc(this);
  if (m_rows.empty()) return;
  qelBitmap frame;
  composeFrame(frame);
  if (frame.m_iWidth > 0 && frame.m_iHeight > 0) dc.DrawBitmap(frame.toWxBitmap(), 0, 0, false);
}

void qelDropDownExpanded2::scrollTo(int topRow) {
  const int rowCount = static_cast<int>(m_rows.size());
  m_iTopRow = std::clamp(topRow, 0, std::max(rowCount - m_iVisibleRows, 0));
  m_pListImage.reset();
  Refresh(true);
}

void qelDropDownExpanded2::OnMouseWheel(wxMouseEvent& event) {
  const int delta = event.GetWheelDelta();
  if (delta == 0) return;
  // One notch forward (rotation 120, delta 120) gives -1, a row towards the start; scrollTo()
  // limits the result.
  scrollTo(m_iTopRow + static_cast<int>(-static_cast<float>(event.GetWheelRotation()) / static_cast<float>(delta)));
}

void qelDropDownExpanded2::OnMotion(wxMouseEvent& event) {
  const wxPoint p = event.GetPosition();
  const bool overThumb = m_thumbRect.Contains(p);
  if (overThumb != m_bThumbHovered) {
    m_bThumbHovered = overThumb;
    m_pListImage.reset();
    Refresh(true);
  }
  if (m_bDragging) {
    // List rows per pixel of track: 60 rows over 240 pixels give 0.25, so dragging 40 pixels
    // scrolls 10 rows. Measuring from the drag's start keeps rounding from adding up.
    const float rows = static_cast<float>(m_rows.size()) / static_cast<float>(m_iVisibleRows * kRowHeight);
    scrollTo(static_cast<int>(static_cast<float>(m_iDragStartTop) + static_cast<float>(p.y - m_iDragStartY) * rows));
    return;
  }
  for (size_t r = 0; r < m_rows.size(); ++r) {
    if (m_rows[r].rect.width > 0 && m_rows[r].rect.Contains(p)) {
      if (m_iHoveredRow != static_cast<int>(r)) {
        m_iHoveredRow = static_cast<int>(r);
        Refresh(true);
      }
      return;
    }
  }
}

void qelDropDownExpanded2::OnMouseDown(wxMouseEvent& event) {
  // No row has been hovered yet, and this value indexes m_rows below.
  if (m_iHoveredRow < 0) return;
  const wxPoint p = event.GetPosition();
  if (m_thumbRect.Contains(p)) {
    m_bDragging = true;
    m_iDragStartY = p.y;
    m_iDragStartTop = m_iTopRow;
    if (!HasCapture()) CaptureMouse();
    return;
  }
  const wxSize size = GetClientSize();
  if (p.x < 0 || p.y < 0 || p.x > size.x || p.y > size.y) {
    m_closeTimer.Stop();
    m_closeTimer.StartOnce(100);
    return;
  }
  Show(false);
  const qelDropDownRow& row = m_rows[static_cast<size_t>(m_iHoveredRow)];
  QEL_LOG(QEL_LOG_VERBOSE, "User selected item %d (%d) from the list", m_iHoveredRow, row.index);
  if (m_pOwner) {
    // Set before the command is queued, as the command itself carries no index. AddPendingEvent
    // keeps its own copy, so a local event will do.
    m_pOwner->m_iPending = row.index;
    wxCommandEvent chosen(wxEVT_MENU, XRCID("IDS_SELECTED_ITEM"));
    m_pOwner->GetEventHandler()->AddPendingEvent(chosen);
  }
  Close(true);
}

void qelDropDownExpanded2::OnMouseUp(wxMouseEvent&) {
  if (!m_bDragging) return;
  m_bDragging = false;
  if (HasCapture()) ReleaseMouse();
}

void qelDropDownExpanded2::OnLeave(wxMouseEvent&) {
  if (m_bThumbHovered) {
    m_pListImage.reset();
    Refresh(true);
  }
  m_bThumbHovered = false;
  // A drag may leave the popup without closing it, since the mouse is captured.
  if (!m_bDragging) {
    m_closeTimer.Stop();
    m_closeTimer.StartOnce(500);
  }
}

// Coming back into the popup does not stop the timer; the pointer's place is checked when it
// fires, and the popup stays open if the pointer is inside.
void qelDropDownExpanded2::OnTimer(wxTimerEvent&) {
  QEL_SCOPE("qelDropDownExpanded2::OnTimer");
  const wxPoint p = ScreenToClient(qelInputState::get().pointerOnScreen());
  const wxSize size = GetClientSize();
  if (p.x < 0 || p.y < 0 || p.x > size.x || p.y > size.y) Close(true);
}

void qelDropDownExpanded2::OnClose(wxCloseEvent&) {
  QEL_SCOPE("qelDropDownExpanded2::OnClose");
  closeNow();
}

// The flag makes repeated calls harmless, so the window is scheduled for destruction once. The
// capture is released while the window still exists, as wxWidgets requires.
void qelDropDownExpanded2::closeNow() {
  if (m_bClosing) return;
  m_bClosing = true;
  qelEscapeCloser::closed(this);
  if (m_pOwner && m_pOwner->m_pPopup == this) m_pOwner->m_pPopup = nullptr;
  m_closeTimer.Stop();
  if (HasCapture()) ReleaseMouse();
  Hide();
  // Deleted at idle time: the handler that closed it may still be running.
  wxTheApp->ScheduleForDestruction(this);
}
