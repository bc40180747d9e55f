#include "gui/controls/textdisplay/qelTextDisplayXmlHandler.h"

#include "gui/controls/qelControlXmlHandler.h"
#include "gui/controls/textdisplay/qelTextDisplay.h"

wxIMPLEMENT_DYNAMIC_CLASS(qelTextDisplayXmlHandler, wxXmlResourceHandler);

qelTextDisplayXmlHandler::qelTextDisplayXmlHandler() { AddWindowStyles(); }

bool qelTextDisplayXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, "qelTextDisplay"); }

wxObject* qelTextDisplayXmlHandler::DoCreateResource() {
  auto* display = m_instance ? wxStaticCast(m_instance, qelTextDisplay) : new qelTextDisplay;
  display->Create(m_parentAsWindow, GetID(), GetPosition(), GetSize(), GetStyle("style", 0), wxDefaultValidator,
                  "control");
  if (HasParam("BITMAP_PATH")) display->m_sImageFolder = GetText("BITMAP_PATH");
  if (HasParam("TYPE")) display->setType(static_cast<int>(qelControlXmlHandler::parseLong(GetParamValue("TYPE"))));
  if (HasParam("ROWS")) display->setRowCount(static_cast<int>(qelControlXmlHandler::parseLong(GetParamValue("ROWS"))));
  SetupWindow(display);
  return display;
}
