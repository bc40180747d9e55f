/*
 * Composes the button from two layers: a blended pair of frames from a shape strip, then the on or
 * off face reduced to a quarter. loadBitmaps() supplies the large faces and the control's size, so
 * it has to come before the first composition, which makes the reduced faces and keeps them. The
 * strip frames are chosen anew at each composition from the current position, whereas the pressed
 * face keeps the shift it was made with.
 */
#include "gui/controls/perspectivebutton/qelPerspectiveButton.h"

#include "gui/controls/qelSkinImage.h"
#include "gui/skin/qelBitmap.h"

#include <wx/filefn.h>

#include <algorithm>
#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(qelPerspectiveButton, qelPushButton);

qelPerspectiveButton::qelPerspectiveButton() = default;

qelPerspectiveButton::qelPerspectiveButton(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                           const wxSize& size, long style, const wxValidator& validator,
                                           const wxString& name)
    : qelPushButton(parent, id, position, size, style | wxNO_BORDER, validator, name) {}

qelPerspectiveButton::~qelPerspectiveButton() {
  m_pReleasedFace.reset();
  m_pPressedFace.reset();
  qelBitmap::releaseShared(m_pShapeStrip);
}

// With 5 frames per state, x = 150 and pw = 400, p is 4 * 0.375 = 1.5: rows 1 and 2 show at weight
// 0.5 each, or rows 6 and 7 when pressed. At x = pw, p is 4 and both rows are the last frame, so
// nothing past the state's half is read.
bool qelPerspectiveButton::frameMix(float x, float pw, int framesPerState, bool pressed, FrameMix& mix) {
  const int n = framesPerState;
  if (n < 1) return false;
  // Held inside the strip before the integer conversion; the clamps below do the rest.
  const float p = std::clamp(static_cast<float>(n - 1) * placeRatio(x, pw), -1.0f, static_cast<float>(n));
  const float i = std::floor(p);
  mix.t = 1.0f - (p - i);
  const int a = std::min(std::max(static_cast<int>(i), 0), n - 1);
  const int b = std::min(std::max(a + 1, 0), n - 1);
  mix.rowA = pressed ? a + n : a;
  mix.rowB = pressed ? b + n : b;
  return true;
}

// A control 100 wide at x = 0 gives 0.5 * 60 = 30 pixels to the right; at three quarters of the
// parent it gives 15 to the left.
int qelPerspectiveButton::faceShift(int controlWidth, float x, float pw) {
  const float f = static_cast<float>(controlWidth) * 6.0f / 10.0f;
  return static_cast<int>((0.0f - (placeRatio(x, pw) - 0.5f)) * f);
}

// The shift is applied before the two halvings, so 30 face pixels end up as 7.5 on the control.
std::shared_ptr<qelBitmap> qelPerspectiveButton::reduceFace(const qelBitmap* face, int shift) {
  if (!face || face->m_iWidth <= 4) return nullptr;
  qelBitmap work(face->m_iWidth, face->m_iHeight);
  work.drawBitmap(face, shift, 0, 1.0f);
  qelBitmap half(face->m_iWidth / 2, face->m_iHeight / 2);
  half.scaleDown2x(&work);
  auto reduced = std::make_shared<qelBitmap>(face->m_iWidth / 4, face->m_iHeight / 4);
  reduced->scaleDown2x(&half);
  return reduced;
}

float qelPerspectiveButton::placeRatio(float x, float pw) {
  // No width to be placed in: the button counts as standing in the middle.
  return pw > 0.0f ? x / pw : 0.5f;
}

bool qelPerspectiveButton::loadBitmaps() {
  if (m_pOnBitmap || m_pOffBitmap) return false;
  const wxString folder = m_sSkinPath + "/";  // below the data folder
  const wxString onPath = qelSkinFilePath(folder + wxString::Format("perspectivebutton_on_%d.png", m_iType));
  const wxString offPath = qelSkinFilePath(folder + wxString::Format("perspectivebutton_off_%d.png", m_iType));
  m_pOnBitmap = qelLoadSkinImage(onPath);
  m_pOffBitmap = qelLoadSkinImage(offPath);
  // A single face serves both states.
  if (!m_pOnBitmap && m_pOffBitmap) m_pOnBitmap = qelLoadSkinImage(offPath);
  if (m_pOnBitmap && !m_pOffBitmap) m_pOffBitmap = qelLoadSkinImage(onPath);
  // Noted before the placeholder call, so that the control takes its size only from faces loaded
  // from the skin.
  const bool found = m_pOnBitmap && m_pOffBitmap;
  usePlaceholdersUnlessLoaded();
  if (found) {
    m_iWidth = m_pOnBitmap->m_iWidth / 4;
    m_iHeight = m_pOnBitmap->m_iHeight / 4;
  }
  return true;
}

bool qelPerspectiveButton::OnDoComposeBitmap() {
  const float x = static_cast<float>(GetPosition().x);
  const float pw = GetParent() ? static_cast<float>(GetParent()->GetSize().x) : 0.0f;
  // Fetched at composition and tried again each time while the file is absent; the destructor
  // gives the reference back.
  if (!m_pShapeStrip && m_iShapeId != -1) {
    const wxString path = qelSkinFilePath(wxString::Format("%s/filmstrip_%d.png", m_sSkinPath, m_iShapeId));
    if (wxFileExists(path)) m_pShapeStrip = qelBitmap::getShared(path);
  }
  if (!m_pPressedFace) m_pPressedFace = reduceFace(m_pOnBitmap.get(), faceShift(m_iWidth, x, pw));
  if (!m_pReleasedFace) m_pReleasedFace = reduceFace(m_pOffBitmap.get(), 0);

  const int fw = m_pShapeStrip ? m_pShapeStrip->m_iWidth : 0;
  FrameMix mix;
  // Frames are squares as wide as the strip: 64 by 640 holds 10, so 5 per state. Testing fw first
  // keeps the division from running with zero.
  if (fw > 0 && m_pComposition && frameMix(x, pw, m_pShapeStrip->m_iHeight / fw / 2, m_bPressed, mix))
    m_pComposition->drawCrossfadeRect(m_pShapeStrip, m_pShapeStrip, mix.t, 0, 0, fw, fw, 0, mix.rowA * fw, 0,
                                      mix.rowB * fw, m_fOpacity);
  const std::shared_ptr<qelBitmap>& face = m_bPressed ? m_pPressedFace : m_pReleasedFace;
  if (face) m_pComposition->drawBitmap(face.get(), 0, 0, m_fOpacity);
  return true;
}
