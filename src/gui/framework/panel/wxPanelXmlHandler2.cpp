#include "gui/framework/panel/wxPanelXmlHandler2.h"

#include "gui/framework/panel/qelModulePanel.h"

#include <wx/panel.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxPanelXmlHandler2, wxXmlResourceHandler);

wxPanelXmlHandler2::wxPanelXmlHandler2() {
  XRC_ADD_STYLE(wxTAB_TRAVERSAL);
  AddStyle("wxNO_3D", 0);
  AddStyle("wxWS_EX_VALIDATE_RECURSIVELY", 1);
  AddWindowStyles();
}

bool wxPanelXmlHandler2::CanHandle(wxXmlNode* node) { return IsOfClass(node, "wxPanel"); }

wxObject* wxPanelXmlHandler2::DoCreateResource() {
  auto* panel = wxDynamicCast(GetInstance(), wxPanel);
  if (panel == nullptr) panel = new wxPanel;
  wxPoint position = GetPosition();
  if (auto* modulePanel = dynamic_cast<qelModulePanel*>(panel)) position = modulePanel->storedPosition();
  panel->Create(GetParentAsWindow(), GetID(), position, GetSize(), GetStyle("style", wxTAB_TRAVERSAL), GetName());
  SetupWindow(panel);
  CreateChildren(panel);
  return panel;
}
