#include "gui/panels/utility/utl_splitter_a_gui.h"

#include "gui/controls/statics/qelStaticText.h"

#include <wx/xrc/xmlres.h>

utl_splitter_a_gui::utl_splitter_a_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                       const wxPoint& position)
    : qelModulePanel(parent, module, engine, position) {}

bool utl_splitter_a_gui::setChainB() {
  m_bChainB = true;
  return true;
}

wxString utl_splitter_a_gui::getBackgroundImageName() {
  return m_bChainB ? "utl_splitter_b_background.jpg" : "utl_splitter_a_background.jpg";
}

bool utl_splitter_a_gui::OnCreatePanelAndControls() {
  const bool loaded = loadLayout("IDS_UTL_SPLITTER_GUI");
  if (GetHandle() == nullptr) return loaded;
  if (auto* say = dynamic_cast<qelStaticText*>(FindWindow(XRCID("IDS_SAY_CHAIN")))) say->setLabel(labelText(m_bChainB));
  Layout();
  return loaded;
}
