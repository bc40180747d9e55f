/*
 * Builds or fills in a knob from an XRC node, with the list of keys it accepts.
 */
#include "gui/controls/knob/qelKnobXmlHandler.h"

#include "gui/controls/knob/qelKnob.h"

wxIMPLEMENT_DYNAMIC_CLASS(qelKnobXmlHandler, wxXmlResourceHandler);

const std::vector<const char*>& qelKnobXmlHandler::keys() const {
  static const std::vector<const char*> order = {
      "fLog",           "fMin",          "fMax",       "fValue",    "BITMAP_PATH", "Type",           "ValuePrintf",
      "Unit",           "INTEGER_LOCKED", "HSL_MODIFIERS", "qelToolTip", "midiAware", "MOVEMENT_WEIGHT"};
  return order;
}

qelControl* qelKnobXmlHandler::makeControl() { return m_instance ? wxStaticCast(m_instance, qelKnob) : new qelKnob; }

// Only the unit is stored here; the other listed keys pass through without effect in this method.
void qelKnobXmlHandler::applyOwnKey(qelControl* control, const wxString& key) {
  if (key == "Unit") control->m_sUnit = GetText(key);
}
