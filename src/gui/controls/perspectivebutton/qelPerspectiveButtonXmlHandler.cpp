/*
 * Builds or fills in a perspective button from an XRC node, adding one key to those of the push
 * button handler.
 */
#include "gui/controls/perspectivebutton/qelPerspectiveButtonXmlHandler.h"

#include "gui/controls/perspectivebutton/qelPerspectiveButton.h"

wxIMPLEMENT_DYNAMIC_CLASS(qelPerspectiveButtonXmlHandler, qelPushButtonXmlHandler);

const std::vector<const char*>& qelPerspectiveButtonXmlHandler::keys() const {
  // The lambda runs once, at the first call; later calls return the same list.
  static const std::vector<const char*> order = [this] {
    std::vector<const char*> k = qelPushButtonXmlHandler::keys();
    k.push_back("ShapeID");
    return k;
  }();
  return order;
}

qelControl* qelPerspectiveButtonXmlHandler::makeControl() {
  return m_instance ? wxStaticCast(m_instance, qelPerspectiveButton) : new qelPerspectiveButton;
}

void qelPerspectiveButtonXmlHandler::applyOwnKey(qelControl* control, const wxString& key) {
  if (key == "ShapeID")
    static_cast<qelPerspectiveButton*>(control)->m_iShapeId = static_cast<int>(readLong(key));
  else
    qelPushButtonXmlHandler::applyOwnKey(control, key);
}
