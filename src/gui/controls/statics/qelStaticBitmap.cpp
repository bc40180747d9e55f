#include "gui/controls/statics/qelStaticBitmap.h"

#include "gui/controls/qelSkinImage.h"
#include "gui/skin/qelBitmap.h"

#include <wx/filefn.h>

wxIMPLEMENT_DYNAMIC_CLASS(qelStaticBitmap, qelControl);

qelStaticBitmap::qelStaticBitmap() = default;

qelStaticBitmap::qelStaticBitmap(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                 long style, const wxValidator& validator, const wxString& name)
    : qelControl(parent, id, position, size, style | wxNO_BORDER, validator, name) {}

qelStaticBitmap::~qelStaticBitmap() = default;

void qelStaticBitmap::setBitmapFile(const wxString& path) {
  m_sSkinPath = path;
  m_iType = 1;
  loadSkin();
}

bool qelStaticBitmap::loadBitmaps() {
  if (m_pPicture) return false;
  const wxString path = qelSkinFilePath(m_sSkinPath);
  m_pPicture = wxFileExists(path) ? std::make_unique<qelBitmap>(path, wxBITMAP_TYPE_ANY)
                                  : std::make_unique<qelBitmap>(1, 1);
  m_iWidth = m_pPicture->m_iWidth;
  m_iHeight = m_pPicture->m_iHeight;
  return true;
}

bool qelStaticBitmap::freeBitmaps() {
  m_pPicture.reset();
  return true;
}

void qelStaticBitmap::applyHslModifiers() {
  if (m_pPicture) m_pPicture->shiftHsl(m_fHue, m_fSaturation, m_fLightness, 1.0f);
}

bool qelStaticBitmap::OnDoComposeBitmap() {
  if (m_pPicture) m_pComposition->drawBitmap(m_pPicture.get(), 0, 0, m_fOpacity);
  return true;
}
