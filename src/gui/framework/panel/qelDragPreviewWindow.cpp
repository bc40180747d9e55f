/*
 * Shows a picture in a popup window that keeps its own converted copy for later repaints.
 */
#include "gui/framework/panel/qelDragPreviewWindow.h"

#include "gui/skin/qelBitmap.h"

#include <wx/dcclient.h>

qelDragPreviewWindow::qelDragPreviewWindow(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &qelDragPreviewWindow::OnPaint, this);
}

void qelDragPreviewWindow::showAt(const qelBitmap& picture, const wxPoint& screenPosition) {
  m_picture = picture.toWxBitmap();
  SetSize(screenPosition.x, screenPosition.y, picture.m_iWidth, picture.m_iHeight);
  if (!IsShown()) Show();
  Refresh(false);
  // Paints at once instead of leaving the repaint to the event loop, so the picture keeps up with
  // the pointer.
  Update();
}

void qelDragPreviewWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (m_picture.IsOk()) dc.DrawBitmap(m_picture, 0, 0, false);
}
