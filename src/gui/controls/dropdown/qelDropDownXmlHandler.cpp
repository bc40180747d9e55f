#include "gui/controls/dropdown/qelDropDownXmlHandler.h"

#include "gui/controls/dropdown/qelDropDown.h"

wxIMPLEMENT_DYNAMIC_CLASS(qelDropDownXmlHandler, wxXmlResourceHandler);

const std::vector<const char*>& qelDropDownXmlHandler::keys() const {
  static const std::vector<const char*> order = {"BITMAP_PATH", "Type", "HSL_MODIFIERS", "qelToolTip", "Editable",
                                                 "Extra"};
  return order;
}

qelControl* qelDropDownXmlHandler::makeControl() {
  return m_instance ? wxStaticCast(m_instance, qelDropDown) : new qelDropDown;
}

void qelDropDownXmlHandler::applyOwnKey(qelControl* control, const wxString& key) {
  auto* dropDown = static_cast<qelDropDown*>(control);
  if (key == "Editable") {
    dropDown->setEditable(readBool(key));
    // The skin's tip says what the name field does; the tip over the name shows it.
    if (HasParam("qelToolTip")) dropDown->setNameHint(GetText("qelToolTip"));
  } else if (key == "Extra")
    dropDown->setNumbered(readBool(key));
}
