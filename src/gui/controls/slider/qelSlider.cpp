/*
 * Draws a value as a thumb on a track and turns pointer movement back into values. Loading the
 * skin gives the thumb's size, and computeTrack, run at each composition, places the track;
 * travel, thumbCenter, thumbRect and positionFromPointer all derive from these two, so the drawn
 * thumb and the one a press finds agree. A press records where the thumb was grabbed, and motion
 * subtracts that offset before it computes and sets the new value.
 */
#include "gui/controls/slider/qelSlider.h"

#include "framework/qelLog.h"
#include "gui/controls/qelSafeFormat.h"
#include "gui/controls/qelSkinImage.h"
#include "gui/skin/qelBitmap.h"

#include <algorithm>
#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(qelSlider, qelControl);

qelSlider::qelSlider() { m_sValuePrintf = "%.02f %s"; }

qelSlider::qelSlider(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                     const wxValidator& validator, const wxString& name)
    : qelControl(parent, id, position, size, style | wxNO_BORDER, validator, name) {
  m_sValuePrintf = "%.02f %s";
}

qelSlider::~qelSlider() = default;

void qelSlider::setVertical(bool vertical) {
  m_bVertical = vertical;
  // loadBitmaps does nothing while both pictures are held, so those of the old orientation must go
  // first.
  freeBitmaps();
  loadSkin();
}

wxSize qelSlider::DoGetBestSize() const {
  wxSize size = GetSize();
  if (m_bVertical) {
    size.x = m_iImageWidth;
  } else {
    // The label strip takes 12 pixels above the track: a thumb 20 high needs 32 with a label.
    size.y = m_iImageHeight + (m_sLabel.empty() ? 0 : 12);
    size.x = std::max(size.x, textsWidth());
  }
  return size;
}

wxSize qelSlider::GetMinSize() const {
  wxSize size = qelControl::GetMinSize();
  if (size.x != wxDefaultCoord) size.x = std::max(size.x, textsWidth());
  // A horizontal slider's track lies below its label: a height given at creation that
  // leaves no room for both would cut the thumb to its top rows, and the thumb the user
  // sees would not be the one a press finds.
  if (!m_bVertical && size.y != wxDefaultCoord) size.y = std::max(size.y, DoGetBestSize().y);
  return size;
}

int qelSlider::textsWidth() const {
  if (m_bVertical || m_sLabel.empty()) return 0;
  qelBitmap measure(1, 1);
  measure.m_iTextSize = kTextSize;
  measure.m_bTextBold = false;
  int label = 0;
  int h = 0;
  measure.getTextExtent(m_sLabel, &label, &h);
  int readout = 0;
  // Either end can have the longer text: with a range of -60 to 6 the minimum is the wider one.
  for (const float v : {m_fMin, m_fMax}) {
    int w = 0;
    measure.getTextExtent(qelSafeFormat(m_sValuePrintf, v, m_sUnit), &w, &h);
    readout = std::max(readout, w);
  }
  // The label starts 3 pixels in, the read-out ends 4 pixels before the right edge.
  return 3 + label + kTextGap + readout + 4;
}

// A labelled vertical slider gives up 12 pixels at both ends, the read-out going above and the
// label below: a height of 200 leaves a track of 176 starting at y 12.
void qelSlider::computeTrack() {
  const bool labelled = !m_sLabel.empty();
  if (m_bVertical)
    m_track = labelled ? wxRect(0, 12, m_iImageWidth, m_iHeight - 24) : wxRect(0, 0, m_iImageWidth, m_iHeight);
  else
    m_track = wxRect(0, labelled ? 12 : 0, m_iWidth, m_iImageHeight);
}

// How far the thumb can move: a track of 200 with a thumb of 20 gives 180. It is zero or negative
// when the track is no longer than the thumb.
int qelSlider::travel() const {
  return m_bVertical ? m_track.height - m_iImageHeight : m_track.width - m_iImageWidth;
}

int qelSlider::thumbCenter(float s) const {
  if (m_bVertical)
    return static_cast<int>(m_iImageHeight / 2 + (1.0f - s) * travel() + m_track.y);
  return static_cast<int>(m_iImageWidth / 2 + s * travel() + m_track.x);
}

wxRect qelSlider::thumbRect() const {
  const int c = thumbCenter(shapePosition(getNormalizedValue()));
  if (m_bVertical) return wxRect(0, c - m_iImageHeight / 2, m_iImageWidth + 1, 2 * (m_iImageHeight / 2) + 1);
  return wxRect(c - m_iImageWidth / 2, m_track.y, 2 * (m_iImageWidth / 2) + 1, m_iImageHeight + 1);
}

// The inverse of thumbCenter: pointer 100 in the same example gives (100 - 10) / 180 = 0.5. Travel
// must not be zero, which OnMotionControl checks first. The result is not limited, so a pointer
// beyond the track gives less than 0 or more than 1.
float qelSlider::positionFromPointer(int a) const {
  const float t = static_cast<float>(travel());
  if (m_bVertical) return 1.0f - static_cast<float>(a - m_iImageHeight / 2 - m_track.y) / t;
  return static_cast<float>(a - m_iImageWidth / 2 - m_track.x) / t;
}

void qelSlider::solidifyAlphaIfMissing(qelBitmap& image) {
  if (!image.isUsable()) {
    QEL_LOG(QEL_LOG_ERROR, "Could not access raw data of bitmap");
    return;
  }
  for (int y = 0; y < image.m_iHeight; ++y)
    for (int x = 0; x < image.m_iWidth; ++x)
      if (image.row(y)[4 * x + 3] != 0) {
        QEL_LOG(QEL_LOG_STATUS, "Bitmap has alpha, leaving alpha channel untouced");
        return;
      }
  QEL_LOG(QEL_LOG_STATUS, "Bitmap has no alpha, solidifying alpha channel");
  image.setAlpha(1.0f);
}

bool qelSlider::loadBitmaps() {
  if (m_pTop && m_pBottom) return false;
  const wxString folder = m_sSkinPath + "/";  // below the data folder
  const char* infix = m_bVertical ? "" : "_h";
  m_pTop = std::make_unique<qelBitmap>(
      qelSkinFilePath(folder + wxString::Format("slider_%d%s_top.png", m_iType, infix)), wxBITMAP_TYPE_ANY);
  m_pBottom = std::make_unique<qelBitmap>(
      qelSkinFilePath(folder + wxString::Format("slider_%d%s_bottom.png", m_iType, infix)), wxBITMAP_TYPE_ANY);
  // The top picture alone sets the thumb size used by all the geometry.
  m_iImageWidth = m_pTop->m_iWidth;
  m_iImageHeight = m_pTop->m_iHeight;
  solidifyAlphaIfMissing(*m_pTop);
  solidifyAlphaIfMissing(*m_pBottom);
  return true;
}

bool qelSlider::freeBitmaps() {
  m_pTop.reset();
  m_pBottom.reset();
  return true;
}

void qelSlider::applyHslModifiers() {
  if (!m_pTop || !m_pBottom) return;
  m_pTop->shiftHsl(m_fHue, m_fSaturation, m_fLightness, 1.0f);
  m_pBottom->shiftHsl(m_fHue, m_fSaturation, m_fLightness, 1.0f);
}

void qelSlider::drawFitted(const wxString& text, int maxWidth, int y) {
  qelBitmap& c = *m_pComposition;
  int w = 0;
  int h = 0;
  // Takes the largest size that fits. If even 10 is too wide, the text is still drawn at 10,
  // centred on the thumb's width, and overhangs on both sides.
  for (int size : {12, 11, 10}) {
    c.m_iTextSize = size;
    c.getTextExtent(text, &w, &h);
    if (w <= maxWidth) break;
  }
  c.drawText(text, m_iImageWidth / 2 - w / 2, y, 1.0f);
}

bool qelSlider::OnDoComposeBitmap() {
  computeTrack();
  // Leaving here keeps m_bDirty as it was, since nothing has been composed.
  if (m_track.width < m_iImageWidth || !m_pTop || !m_pBottom) return false;
  qelBitmap& c = *m_pComposition;
  const int iw = m_iImageWidth;
  const int ih = m_iImageHeight;
  const int t = travel();
  // The groove runs between the thumb's centre positions at the two ends, hence the start half a
  // thumb in and the length equal to the travel.
  if (m_bVertical)
    c.shadeBevel(wxRect(iw / 2 - 1, m_track.y + ih / 2, 2, t), 64);
  else
    c.shadeBevel(wxRect(iw / 2, m_track.y + ih / 2 - 1, t, 3), 64);
  c.shadeBevel(wxRect(m_track.x + 3, m_track.y + 3, m_track.width - 5, m_track.height - 5), 64);
  const float p = shapePosition(getNormalizedValue());
  if (m_bVertical) {
    // A vertical track can be shorter than the thumb, as only its width was checked above. The
    // inner max keeps the upper bound from falling below 0, for which std::clamp is undefined.
    const int offset = std::clamp(static_cast<int>((1.0f - p) * t), 0, std::max(t, 0));
    c.drawBitmap(m_pTop.get(), m_track.x, m_track.y + offset, m_fOpacity);
    // The bottom picture fades out over the top one as the thumb rises: at p 0.25 it has 0.75 of
    // the opacity, at 1 none.
    c.drawBitmap(m_pBottom.get(), m_track.x, m_track.y + offset, m_fOpacity * (1.0f - p));
  } else {
    c.drawCrossfade(m_pTop.get(), m_pBottom.get(), p, m_track.x + static_cast<int>(p * t), m_track.y, iw, ih, 0, 0,
                    m_fOpacity);
  }
  c.m_textColour = GetForegroundColour();
  c.m_bTextBold = false;
  if (showsValue()) {
    const wxString readout = qelSafeFormat(m_sValuePrintf, m_fValue, m_sUnit);
    if (m_bVertical) {
      drawFitted(m_sLabel, iw, m_track.y + m_track.height - 1);
      drawFitted(readout, iw, m_track.y - 12);
    } else {
      c.m_iTextSize = kTextSize;
      c.drawText(m_sLabel, 3, m_track.y - 12, 1.0f);
      int w = 0;
      int h = 0;
      c.getTextExtent(readout, &w, &h);
      c.drawText(readout, m_track.x + m_track.width - w - 4, m_track.y - 12, 1.0f);
    }
  }
  m_bDirty = false;
  return true;
}

void qelSlider::OnLDownControl(wxMouseEvent& event) {
  m_pressPosition = event.GetPosition();
  if (!thumbRect().Contains(m_pressPosition)) return;
  const int along = m_bVertical ? m_pressPosition.y : m_pressPosition.x;
  // Keeps the pointer's distance from the thumb's centre: a press 4 pixels past it stores 4, so
  // the thumb does not jump to the pointer when the drag begins.
  m_iGrabOffset = along - thumbCenter(shapePosition(getNormalizedValue()));
}

void qelSlider::OnMotionControl(wxMouseEvent& event) {
  // A track without travel has no position to give.
  if (!m_bMouseDown || travel() <= 0) return;
  const wxPoint p = event.GetPosition();
  // The thumb is drawn at the shaped position, so the shaping has to be undone to get back to the
  // value's own scale.
  float q = unshapePosition(positionFromPointer((m_bVertical ? p.y : p.x) - m_iGrabOffset));
  if (m_fLog > 0.0f) q = std::clamp(q, 0.0f, 1.0f);
  // setValue expects the caller's view, which is mirrored for an inverted range. With 0 to 10, q
  // 0.2 becomes 0.8 and v 8; storeValue mirrors that to 2, which puts the thumb back at 0.2 under
  // the pointer.
  if (m_bInverted) q = 1.0f - q;
  const float v = fromNormalized(q);
  setValue(v);
  wxScrollEvent moved = thumbTrackEvent(v);
  GetEventHandler()->ProcessEvent(moved);
  m_bDirty = true;
  Refresh(true);
}

// Sends the event straight to the parent's handler, unlike a drag, which goes through the slider's
// own handler first. Without a parent nothing is sent.
void qelSlider::announceValue() {
  if (wxWindow* parent = GetParent()) {
    wxScrollEvent event = thumbTrackEvent(m_fValue);
    parent->GetEventHandler()->ProcessEvent(event);
  }
}
