#include "gui/controls/statics/qelStaticTextXmlHandler.h"

#include "gui/controls/statics/qelStaticText.h"

wxIMPLEMENT_DYNAMIC_CLASS(qelStaticTextXmlHandler, wxXmlResourceHandler);

const std::vector<const char*>& qelStaticTextXmlHandler::keys() const {
  static const std::vector<const char*> order = {"SETLABEL", "setAdditionalID", "SetAdditionalID_int", "qelToolTip"};
  return order;
}

qelControl* qelStaticTextXmlHandler::makeControl() {
  return m_instance ? wxStaticCast(m_instance, qelStaticText) : new qelStaticText;
}

void qelStaticTextXmlHandler::applyOwnKey(qelControl* control, const wxString& key) {
  auto* label = static_cast<qelStaticText*>(control);
  if (key == "SETLABEL")
    label->setLabel(GetText(key));
  else if (key == "setAdditionalID")
    label->setAdditionalId(GetText(key, false));
  else if (key == "SetAdditionalID_int")
    label->setAdditionalIdInt(static_cast<int>(readLong(key)));
}
