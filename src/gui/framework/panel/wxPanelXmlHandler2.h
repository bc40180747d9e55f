#pragma once

// Loads "wxPanel" resources into the panel object the loader is given (a module panel
// is constructed first and takes its layout later), at the panel's own stored place;
// a panel nested inside a layout becomes a new plain panel.

#include <wx/xrc/xmlres.h>

class wxPanelXmlHandler2 : public wxXmlResourceHandler {
 public:
  wxPanelXmlHandler2();
  wxObject* DoCreateResource() override;
  bool CanHandle(wxXmlNode* node) override;

 private:
  wxDECLARE_DYNAMIC_CLASS(wxPanelXmlHandler2);
};
