/*
 * Supplies the push button and its key list to the shared XRC handler, and stores the three keys
 * that only this button has.
 */
#include "gui/controls/pushbutton/qelPushButtonXmlHandler.h"

#include "gui/controls/pushbutton/qelPushButton.h"

wxIMPLEMENT_DYNAMIC_CLASS(qelPushButtonXmlHandler, wxXmlResourceHandler);

const std::vector<const char*>& qelPushButtonXmlHandler::keys() const {
  static const std::vector<const char*> order = {"BITMAP_PATH", "Type",           "HSL_MODIFIERS",   "Group",
                                                 "qelToolTip",  "STICKY",         "HOVERING_SQUARE", "midiAware"};
  return order;
}

qelControl* qelPushButtonXmlHandler::makeControl() {
  return m_instance ? wxStaticCast(m_instance, qelPushButton) : new qelPushButton;
}

void qelPushButtonXmlHandler::applyOwnKey(qelControl* control, const wxString& key) {
  // The cast relies on the control having come from makeControl. A key that matches no branch is
  // ignored.
  auto* button = static_cast<qelPushButton*>(control);
  if (key == "Group")
    button->m_iGroup = static_cast<int>(readLong(key));
  else if (key == "STICKY")
    button->m_bSticky = readBool(key);
  else if (key == "HOVERING_SQUARE")
    button->m_bHoveringSquare = readBool(key);
}
