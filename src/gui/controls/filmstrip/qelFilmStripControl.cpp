#include "gui/controls/filmstrip/qelFilmStripControl.h"

#include "gui/skin/qelBitmap.h"

wxIMPLEMENT_DYNAMIC_CLASS(qelFilmStripControl, qelFilmStripBase);

qelFilmStripControl::qelFilmStripControl() = default;

qelFilmStripControl::qelFilmStripControl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                         long style, const wxValidator& validator, const wxString& name)
    : qelFilmStripBase(parent, id, position, size, style, validator, name) {}

qelFilmStripControl::~qelFilmStripControl() = default;

void qelFilmStripControl::setLabel(const wxString& text) {
  m_sLabel = text;
  m_bLabelDirty = true;
  redraw(false);
}

void qelFilmStripControl::sizeFromImages() { m_iWidth = m_iHeight = m_pStrip->m_iWidth; }

bool qelFilmStripControl::OnDoComposeBitmap() {
  qelBitmap& c = *m_pComposition;
  if (m_bMoved) deriveDecoration();
  if (m_bLabelDirty || m_bMoved) {
    m_bLabelDirty = false;
    m_pLabelImage.reset();
    if (!m_sLabel.empty())
      m_pLabelImage = renderLabel(m_sLabel, m_bLabelAtBottom ? c.m_iHeight - m_iLabelSize : 0, m_iLabelSize);
  }
  if (m_pLabelImage)
    c.drawBitmapRect(m_pLabelImage.get(), 0, m_bLabelAtBottom ? c.m_iHeight - m_pLabelImage->m_iHeight : 0,
                     m_pLabelImage->m_iWidth, m_pLabelImage->m_iHeight, 0, 0, m_fOpacity);
  drawDecorationAndFrame();
  return true;
}
