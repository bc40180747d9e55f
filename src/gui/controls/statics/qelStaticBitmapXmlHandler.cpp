#include "gui/controls/statics/qelStaticBitmapXmlHandler.h"

#include "gui/controls/statics/qelStaticBitmap.h"

wxIMPLEMENT_DYNAMIC_CLASS(qelStaticBitmapXmlHandler, wxXmlResourceHandler);

const std::vector<const char*>& qelStaticBitmapXmlHandler::keys() const {
  static const std::vector<const char*> order = {"qelToolTip", "BitmapFile", "HSL_MODIFIERS"};
  return order;
}

qelControl* qelStaticBitmapXmlHandler::makeControl() {
  return m_instance ? wxStaticCast(m_instance, qelStaticBitmap) : new qelStaticBitmap;
}

void qelStaticBitmapXmlHandler::applyOwnKey(qelControl* control, const wxString& key) {
  if (key == "BitmapFile") static_cast<qelStaticBitmap*>(control)->setBitmapFile(GetText(key));
}
