/*
 * Names the XRC keys a progress bar node is read for and supplies the bar object that receives
 * them.
 */
#include "gui/controls/progress/qelSimpleProgressXmlHandler.h"

#include "gui/controls/progress/qelSimpleProgress.h"

wxIMPLEMENT_DYNAMIC_CLASS(qelSimpleProgressXmlHandler, wxXmlResourceHandler);

const std::vector<const char*>& qelSimpleProgressXmlHandler::keys() const {
  static const std::vector<const char*> order = {"fLog", "fMin", "fMax", "fValue", "BITMAP_PATH", "Type", "qelToolTip"};
  return order;
}

qelControl* qelSimpleProgressXmlHandler::makeControl() {
  // m_instance is set when the resource is loaded into an object the caller already made.
  return m_instance ? wxStaticCast(m_instance, qelSimpleProgress) : new qelSimpleProgress;
}
