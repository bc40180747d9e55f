#include "gui/controls/filmstrip/qelFilmStripControl2.h"

#include "gui/skin/qelBitmap.h"

#include <algorithm>
#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(qelFilmStripControl2, qelFilmStripBase);

qelFilmStripControl2::qelFilmStripControl2() = default;

qelFilmStripControl2::qelFilmStripControl2(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                           const wxSize& size, long style, const wxValidator& validator,
                                           const wxString& name)
    : qelFilmStripBase(parent, id, position, size, style, validator, name) {}

qelFilmStripControl2::~qelFilmStripControl2() = default;

void qelFilmStripControl2::setTopLabel(const wxString& text) {
  m_sTopLabel = text;
  m_bLabelDirty = true;
  redraw(false);
}

void qelFilmStripControl2::setBottomLabel(const wxString& text) {
  m_sBottomLabel = text;
  m_bLabelDirty = true;
  redraw(false);
}

void qelFilmStripControl2::setColorDepthEffect(float value) {
  m_fColorDepthEffect = std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, 1.0f);
}

void qelFilmStripControl2::sizeFromImages() {
  if (m_pDecorationPristine && m_pDecorationPristine->m_iWidth > 0 && m_pDecorationPristine->m_iHeight > 0) {
    m_iWidth = m_pDecorationPristine->m_iWidth;
    m_iHeight = m_pDecorationPristine->m_iHeight;
  } else {
    m_iWidth = m_iHeight = m_pStrip->m_iWidth;
  }
}

bool qelFilmStripControl2::OnDoComposeBitmap() {
  qelBitmap& c = *m_pComposition;
  const int h = c.m_iHeight;
  // Both label strips stay inside the canvas, whatever the skin gives.
  const int size = std::min(m_iLabelSize, h);
  const int top = std::clamp(m_iTopLabelOffsetY, 0, h - size);
  const int bottom = h - size + std::clamp(m_iBottomLabelOffsetY, size - h, 0);
  if (m_bMoved) deriveDecoration();
  if (m_bLabelDirty || m_bMoved) {
    m_bLabelDirty = false;
    m_pTopLabelImage = m_sTopLabel.empty() ? nullptr : renderLabel(m_sTopLabel, top, size);
    m_pBottomLabelImage = m_sBottomLabel.empty() ? nullptr : renderLabel(m_sBottomLabel, bottom, size);
  }
  for (const auto& [image, y] : {std::pair{m_pTopLabelImage, top}, std::pair{m_pBottomLabelImage, bottom}})
    if (image) c.drawBitmapRect(image.get(), 0, y, image->m_iWidth, image->m_iHeight, 0, 0, m_fOpacity);
  drawDecorationAndFrame();
  return true;
}
