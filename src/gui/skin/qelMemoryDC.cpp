/*
 * Keeps one qelBitmap selected through a wxBitmap made from it, and copies the drawing back on
 * release, reselection or destruction.
 */
#include "gui/skin/qelMemoryDC.h"

#include "gui/skin/qelBitmap.h"

wxIMPLEMENT_DYNAMIC_CLASS(qelMemoryDC, wxMemoryDC);

qelMemoryDC::qelMemoryDC() = default;

qelMemoryDC::qelMemoryDC(qelBitmap* bitmap) { selectBitmap(bitmap); }

qelMemoryDC::~qelMemoryDC() { releaseBitmap(); }

void qelMemoryDC::selectBitmap(qelBitmap* bitmap) {
  releaseBitmap();
  if (!bitmap || !bitmap->isUsable() || bitmap->m_iWidth <= 0 || bitmap->m_iHeight <= 0) return;
  m_native = bitmap->toWxBitmap();
  if (!m_native.IsOk()) return;
  SelectObject(m_native);
  m_pTarget = bitmap;
}

void qelMemoryDC::releaseBitmap() {
  if (!m_pTarget) return;
  // The wxBitmap has to be out of the device context before its pixels are read.
  SelectObject(wxNullBitmap);
  m_pTarget->takeColoursFrom(m_native);
  m_pTarget = nullptr;
  m_native = wxNullBitmap;
}
