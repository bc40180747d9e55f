/*
 * Draws a progress bar by joining two images at the value's position: one fills the part before
 * the line, the other the part after it, and a strip one pixel thick at the join blends both.
 * loadBitmaps() derives the direction from the image's proportions, and a square pair is blended
 * as a whole instead of being split.
 */
#include "gui/controls/progress/qelSimpleProgress.h"

#include "gui/controls/qelSkinImage.h"
#include "gui/skin/qelBitmap.h"

#include <algorithm>
#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(qelSimpleProgress, qelControl);

qelSimpleProgress::qelSimpleProgress() = default;

qelSimpleProgress::qelSimpleProgress(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                     long style, const wxValidator& validator, const wxString& name)
    : qelControl(parent, id, position, size, style | wxNO_BORDER, validator, name) {}

qelSimpleProgress::~qelSimpleProgress() = default;

// With q = 0.375 and a length of 100, s is 37.5, so whole is 37 and fraction 0.5. The horizontal
// bar then shows one image in columns 0 to 35, the blend in 36 and the other image from 37 on.
qelSimpleProgress::Split qelSimpleProgress::split(float q, int length) {
  // Held on the bar before the integer conversion: a value outside an incomplete range has no line.
  float s = q * static_cast<float>(length);
  // NaN is tested first because std::clamp would pass it on to the cast.
  s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, static_cast<float>(length) + 1.0f);
  const float u = std::floor(s);
  return {static_cast<int>(u), s - u};
}

float qelSimpleProgress::barPosition() const {
  return shapePosition(getNormalizedValue());
}

bool qelSimpleProgress::loadBitmaps() {
  if (m_pMinImage || m_pMaxImage) return false;
  const wxString folder = m_sSkinPath + "/";  // below the data folder
  m_pMinImage = std::make_unique<qelBitmap>(qelSkinFilePath(folder + wxString::Format("progress_min_%d.png", m_iType)),
                                            wxBITMAP_TYPE_ANY);
  m_pMaxImage = std::make_unique<qelBitmap>(qelSkinFilePath(folder + wxString::Format("progress_max_%d.png", m_iType)),
                                            wxBITMAP_TYPE_ANY);
  // The min image alone sets size, direction and length for both images: 100 by 20 gives a
  // horizontal bar of length 100.
  m_iImageWidth = m_pMinImage->m_iWidth;
  m_iImageHeight = m_pMinImage->m_iHeight;
  m_bVertical = m_iImageHeight > m_iImageWidth;
  m_bSquare = m_iImageHeight == m_iImageWidth;
  m_iLength = m_bVertical ? m_iImageHeight : m_iImageWidth;
  m_iWidth = m_iImageWidth;
  m_iHeight = m_iImageHeight;
  return true;
}

bool qelSimpleProgress::OnDoComposeBitmap() {
  if (!m_pMinImage || !m_pMaxImage) return false;
  qelBitmap& c = *m_pComposition;
  std::unique_ptr<qelBitmap> snapshot;
  // The picture beneath is copied before the bar covers it and laid back over it at the end: at
  // opacity 0.25 the copy returns with weight 0.75.
  if (m_fOpacity != 1.0f) {
    snapshot = std::make_unique<qelBitmap>(m_pComposition);
  }
  const qelBitmap* a = m_pMaxImage.get();
  const qelBitmap* b = m_pMinImage.get();
  // A reversed or empty range swaps the roles of the two images.
  if (m_fMin >= m_fMax) std::swap(a, b);
  const float q = barPosition();
  if (m_bSquare) {
    c.drawCrossfade(a, b, q, 0, 0, -1, -1, 0, 0, 1.0f);
  } else if (m_bVertical) {
    const Split s = split(1.0f - q, m_iLength);
    c.drawBitmapRect(a, 0, 0, a->m_iWidth, s.whole - 1, 0, 0, 1.0f);
    c.drawCrossfade(b, a, s.fraction, 0, s.whole - 1, b->m_iWidth, 1, 0, s.whole - 1, 1.0f);
    c.drawBitmapRect(b, 0, s.whole, b->m_iWidth, b->m_iHeight - s.whole, 0, s.whole, 1.0f);
  } else {
    const Split s = split(q, m_iLength);
    c.drawBitmapRect(a, 0, 0, s.whole - 1, a->m_iHeight, 0, 0, 1.0f);
    c.drawCrossfade(b, a, s.fraction, s.whole - 1, 0, 1, b->m_iHeight, s.whole - 1, 0, 1.0f);
    c.drawBitmapRect(b, s.whole, 0, b->m_iWidth - s.whole, b->m_iHeight, s.whole, 0, 1.0f);
  }
  if (snapshot) c.drawBitmap(snapshot.get(), 0, 0, 1.0f - m_fOpacity);
  return true;
}
