#pragma once

#include <wx/xrc/xmlres.h>

// Creates qelTextDisplay for "qelTextDisplay" nodes: "BITMAP_PATH", "TYPE", "ROWS".
class qelTextDisplayXmlHandler : public wxXmlResourceHandler {
 public:
  qelTextDisplayXmlHandler();
  bool CanHandle(wxXmlNode* node) override;
  wxObject* DoCreateResource() override;

 private:
  wxDECLARE_DYNAMIC_CLASS(qelTextDisplayXmlHandler);
};
