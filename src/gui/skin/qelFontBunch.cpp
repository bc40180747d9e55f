#include "gui/skin/qelFontBunch.h"

#include <wx/fontenum.h>
#include <wx/settings.h>

#include <algorithm>

qelFontBunch::qelFontBunch(const wxString& faceName) { setFaceName(faceName); }

qelFontBunch::~qelFontBunch() = default;

void qelFontBunch::setFaceName(const wxString& faceName) {
  if (!m_faceName.empty() && m_faceName == faceName) return;
  for (auto& pair : m_fonts)
    for (auto& font : pair) font.reset();
  m_iFamily = wxFONTFAMILY_DEFAULT;
  m_iStyle = wxFONTSTYLE_NORMAL;
  m_iWeight = wxFONTWEIGHT_LIGHT;
  m_faceName = faceName;
  // The text system accepts any face name, so availability is asked of the font list.
  if (faceName.empty() || !wxFontEnumerator::IsValidFacename(faceName)) {
    wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    m_faceName = gui.GetFaceName();
    m_iFamily = gui.GetFamily();
    m_iStyle = gui.GetStyle();
    m_iWeight = gui.GetWeight();
  }
}

wxFont* qelFontBunch::getFont(int height, bool bold) {
  height = std::clamp(height, 1, kHeights - 1);  // the table has no row for other heights
  std::unique_ptr<wxFont>& slot = m_fonts[height][bold ? 1 : 0];
  if (!slot) {
    wxFontInfo info(wxSize(0, height));
    info.Family(wxFONTFAMILY_DEFAULT).AntiAliased(true).FaceName(m_faceName);
    // Not bold is the face's regular weight: a light request finds the extra-light cut
    // where one is installed, whose half-pixel stems draw black text as pale grey.
    if (bold) info.Bold();
    slot = std::make_unique<wxFont>(info);
  }
  return slot.get();
}
