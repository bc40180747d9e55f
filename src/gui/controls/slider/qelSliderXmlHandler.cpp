#include "gui/controls/slider/qelSliderXmlHandler.h"

#include "gui/controls/slider/qelSlider.h"

wxIMPLEMENT_DYNAMIC_CLASS(qelSliderXmlHandler, wxXmlResourceHandler);

const std::vector<const char*>& qelSliderXmlHandler::keys() const {
  static const std::vector<const char*> order = {"midiAware", "fLog",        "IsVertical", "fMin",  "fMax",
                                                 "fValue",    "BITMAP_PATH", "Type",       "Label", "ValuePrintf"};
  return order;
}

qelControl* qelSliderXmlHandler::makeControl() {
  return m_instance ? wxStaticCast(m_instance, qelSlider) : new qelSlider;
}

void qelSliderXmlHandler::applyOwnKey(qelControl* control, const wxString& key) {
  auto* slider = static_cast<qelSlider*>(control);
  if (key == "IsVertical")
    slider->setVertical(readBool(key));
  else if (key == "Label")
    slider->setLabel(GetText(key));
}
