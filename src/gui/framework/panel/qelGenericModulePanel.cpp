#include "gui/framework/panel/qelGenericModulePanel.h"

#include "framework/II_miscCoreAccess.h"
#include "gui/framework/chooser/qelModuleDescription.h"
#include "gui/skin/qelBitmap.h"

#include <wx/filefn.h>

qelGenericModulePanel::qelGenericModulePanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                             const wxPoint& position)
    : qelModulePanel(parent, module, engine, position) {}

wxString qelGenericModulePanel::getBackgroundImageName() {
  if (m_pModule == nullptr) return wxString();
  return wxString::FromUTF8(m_pModule->getTypeName()) + "_background.jpg";
}

wxString qelGenericModulePanel::layoutName(const wxString& typeName) { return "IDS_" + typeName.Upper() + "_GUI"; }

wxString qelGenericModulePanel::moduleName() const {
  if (m_pModule == nullptr) return wxString();
  const std::string type = m_pModule->getTypeName();
  // The name the chooser shows for the type; the type name where the skin has none.
  const qelModuleDescription found = qelModuleDescription::read(type, type, std::string());
  return wxString::FromUTF8(found.opened ? qelModuleDescription::withSigns(found.name) : type);
}

bool qelGenericModulePanel::OnCreatePanelAndControls() {
  const bool loaded = loadLayout(layoutName(moduleName()));
  if (!loaded) Create(m_pParentWindow, wxID_ANY, m_position);
  Layout();
  return loaded;
}

std::unique_ptr<qelBitmap> qelGenericModulePanel::loadBackground(const wxString& path) {
  std::unique_ptr<qelBitmap> image;
  if (wxFileExists(path)) image = qelModulePanel::loadBackground(path);
  // The skin's picture carries the type's title itself.
  if (image) return image;
  // No picture for the type yet: a plain dark face two rows high with the module's name.
  image = std::make_unique<qelBitmap>(kPanelWidth, kPlainHeight);
  image->fill(wxColour(38, 38, 42), true);
  image->drawBevelFrame(wxRect(0, 0, kPanelWidth, kPlainHeight), wxColour(70, 70, 76), false);
  image->m_textColour = wxColour(230, 230, 220);
  image->m_iTextSize = 18;
  image->m_bTextBold = true;
  image->drawText(moduleName(), 40, 14, 1.0f);
  return image;
}
