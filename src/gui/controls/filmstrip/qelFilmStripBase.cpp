#include "gui/controls/filmstrip/qelFilmStripBase.h"

#include "gui/controls/qelSkinImage.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelFontBunch.h"
#include "gui/skin/qelMemoryDC.h"

#include <wx/filefn.h>

#include <algorithm>
#include <cmath>

wxIMPLEMENT_ABSTRACT_CLASS(qelFilmStripBase, qelKnob);

qelFilmStripBase::qelFilmStripBase() = default;

qelFilmStripBase::qelFilmStripBase(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                   long style, const wxValidator& validator, const wxString& name)
    : qelKnob(parent, id, position, size, style, validator, name) {}

qelFilmStripBase::~qelFilmStripBase() { qelBitmap::releaseShared(m_pStrip); }

wxString qelFilmStripBase::decadeCode(int type) {
  wxString code = wxString::Format("%d", type);
  code.RemoveLast();
  return code + "x";
}

qelFilmStripBase::Frames qelFilmStripBase::framesFor(float p, int frameCount) {
  Frames frames;
  if (frameCount < 1) return frames;
  // Held inside the strip before the integer conversion.
  const float f = std::isnan(p) ? 0.0f
                                : std::clamp(static_cast<float>(frameCount - 1) * p, -1.0f,
                                             static_cast<float>(frameCount));
  const float k = std::floor(f);
  frames.weight = k + 1.0f - f;
  frames.first = std::clamp(static_cast<int>(k), 0, frameCount - 1);
  frames.second = std::min(frames.first + 1, frameCount - 1);
  return frames;
}

float qelFilmStripBase::framePosition() const {
  float p = getNormalizedValue();
  if (isStepping()) {
    const float n = std::max(std::min(std::floor(m_fValue), std::floor(m_fMax)), std::ceil(m_fMin));
    // Two thirds on the whole value's place in the plain range, one third on the value itself.
    const float span = m_fMax - m_fMin;
    p = (p + (span == 0.0f ? 0.0f : 2.0f * (n - m_fMin) / span)) / 3.0f;
  }
  return shapePosition(p);
}

float qelFilmStripBase::depthFactor() const {
  return 1.0f - std::fabs(m_fPositionPercent - 50.0f) * m_fColorDepthEffect / 50.0f;
}

void qelFilmStripBase::setLabelSize(int size) {
  // The label's fonts run up to twice its size, and the font cache ends at 127 pixels.
  m_iLabelSize = std::clamp(size, kMinLabelSize, kMaxLabelSize);
}

void qelFilmStripBase::loadDecoration(const wxString& stem) {
  for (const char* extension : {".png", ".aeg"}) {
    if (m_pDecorationPristine && m_pDecorationPristine->m_iWidth > 0) return;
    const wxString path = qelSkinFilePath(stem + extension);
    if (wxFileExists(path)) m_pDecorationPristine = std::make_shared<qelBitmap>(path, wxBITMAP_TYPE_ANY);
  }
}

bool qelFilmStripBase::loadBitmaps() {
  if (m_pStrip) return false;
  const wxString folder = m_sSkinPath + "/";  // below the data folder
  for (const char* extension : {".png", ".aeg"}) {
    const wxString path = qelSkinFilePath(folder + wxString::Format("filmstrip_%d%s", m_iType, extension));
    if (!m_pStrip && wxFileExists(path)) m_pStrip = qelBitmap::getShared(path);
  }
  loadDecoration(folder + wxString::Format("filmstrip_%d_b", m_iType));
  const int decade = m_iAlternativeDecorationType < 0 ? m_iType : m_iAlternativeDecorationType;
  loadDecoration(folder + "filmstrip_" + decadeCode(decade) + "_b");
  if (!m_pStrip || m_pStrip->m_iWidth < 1) return false;
  sizeFromImages();
  m_iFrameCount = m_iHeight > 0 ? m_pStrip->m_iHeight / m_iHeight : 0;
  deriveDecoration();
  return true;
}

void qelFilmStripBase::deriveDecoration() {
  // Darkened from the pristine image each time the factor changes, so moves never compound it.
  const float factor = depthFactor();
  if (!m_pDecorationPristine || m_pDecorationPristine->m_iWidth < 1 || factor == m_fDecorationFactor) return;
  m_pDecoration = std::make_shared<qelBitmap>(m_pDecorationPristine);
  m_pDecoration->scaleChannels(factor, factor, factor, 1.0f);
  m_fDecorationFactor = factor;
}

std::shared_ptr<qelBitmap> qelFilmStripBase::renderLabel(const wxString& text, int top, int height) {
  const int w = m_iWidth;
  const float factor = depthFactor();
  auto label = std::make_shared<qelBitmap>(w, height);
  label->drawBitmapRect(m_pComposition.get(), 0, 0, w, height, 0, top, 1.0f);
  qelBitmap work(2 * w, 2 * height);
  work.scaleUp2x(label.get());
  {
    qelMemoryDC dc(&work);
    wxCoord tw = 0;
    wxCoord th = 0;
    for (int s = 2 * height; s >= 2 * height - 8; --s) {
      dc.SetFont(*m_pFontBunch->getFont(s, false));
      dc.GetTextExtent(text, &tw, &th);
      if (th <= 2 * height && tw <= 2 * w) break;
    }
    const wxColour fg = GetForegroundColour();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(wxColour(static_cast<unsigned char>(fg.Red() * factor),
                                  static_cast<unsigned char>(fg.Green() * factor),
                                  static_cast<unsigned char>(fg.Blue() * factor)));
    dc.DrawText(text, w - tw / 2, 1);
  }
  label->scaleDown2x(&work);
  label->setAlpha(1.0f);
  return label;
}

void qelFilmStripBase::drawDecorationAndFrame() {
  qelBitmap& c = *m_pComposition;
  if (m_pDecoration && m_pDecoration->m_iWidth > 0) c.drawBitmap(m_pDecoration.get(), 0, m_iInternalYOffset, m_fOpacity);
  if (m_iFrameCount < 1) return;
  const Frames frames = framesFor(framePosition(), m_iFrameCount);
  const int w = std::min(m_iWidth, m_pStrip->m_iWidth);
  c.drawCrossfadeRect(m_pStrip, m_pStrip, frames.weight, 0, m_iInternalYOffset, w, m_iHeight, 0,
                      frames.first * m_iHeight, 0, frames.second * m_iHeight, m_fOpacity);
}
