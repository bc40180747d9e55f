/*
 * Shows a ready-made picture in a popup that is sized to it and owns it. Controls reach the single
 * tip through current() while holding lock(), then swap its picture with setBitmap or end it with
 * Close.
 */
#include "gui/controls/qelTipWindow.h"

#include "framework/qelScopeLogger.h"
#include "gui/skin/qelBitmap.h"

#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(qelTipWindow, wxPopupWindow)
  EVT_PAINT(qelTipWindow::OnPaint)
  EVT_ERASE_BACKGROUND(qelTipWindow::OnEraseBackground)
wxEND_EVENT_TABLE()

qelTipWindow::qelTipWindow(wxWindow* parent, qelBitmap* bitmap, const wxPoint& position, qelControl* owner)
    : wxPopupWindow(parent, wxNO_BORDER), m_pBitmap(bitmap), m_pOwner(owner), m_pos(position) {
  QEL_SCOPE("qelTipWindow::qelTipWindow");
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (m_pBitmap) SetSize(m_pos.x, m_pos.y, m_pBitmap->m_iWidth, m_pBitmap->m_iHeight);
  Show();
}

qelTipWindow::~qelTipWindow() { QEL_SCOPE("qelTipWindow::~qelTipWindow"); }

void qelTipWindow::setBitmap(qelBitmap* bitmap, const wxPoint& position, bool repaint, qelControl* owner) {
  // Deletes the previous picture, so the argument must not be the one already held.
  m_pBitmap.reset(bitmap);
  m_pOwner = owner;
  m_pos = position;
  if (m_pBitmap) SetSize(m_pos.x, m_pos.y, m_pBitmap->m_iWidth, m_pBitmap->m_iHeight);
  if (repaint) Refresh(false);
}

// Does not touch current(): whoever closes the tip has to clear that pointer as well.
bool qelTipWindow::Close() {
  QEL_SCOPE("qelTipWindow::Close");
  Hide();
  return Destroy();
}

void qelTipWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (m_pBitmap && m_pBitmap->m_iWidth > 0) dc.DrawBitmap(m_pBitmap->toWxBitmap(), 0, 0, false);
}

qelTipWindow*& qelTipWindow::current() {
  static qelTipWindow* tip = nullptr;
  return tip;
}

std::recursive_mutex& qelTipWindow::lock() {
  // Recursive, so a thread that already holds the lock can take it again in a nested call.
  static std::recursive_mutex tipLock;
  return tipLock;
}
