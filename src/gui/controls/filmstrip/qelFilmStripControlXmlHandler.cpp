#include "gui/controls/filmstrip/qelFilmStripControlXmlHandler.h"

#include "gui/controls/filmstrip/qelFilmStripControl.h"

#include <algorithm>
#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(qelFilmStripControlXmlHandler, wxXmlResourceHandler);

const std::vector<const char*>& qelFilmStripControlXmlHandler::keys() const {
  static const std::vector<const char*> order = {
      "fLog",           "fMin",          "fMax",       "fValue",    "BITMAP_PATH", "AlternativeDecorationType",
      "ColorDepthEffect", "Type",        "INTEGER_LOCKED", "HSL_MODIFIERS", "qelToolTip", "midiAware",
      "Label",          "LabelSize",     "LabelAtTop", "MOVEMENT_WEIGHT", "INTERNAL_Y_OFFSET"};
  return order;
}

qelControl* qelFilmStripControlXmlHandler::makeControl() {
  return m_instance ? wxStaticCast(m_instance, qelFilmStripControl) : new qelFilmStripControl;
}

void qelFilmStripControlXmlHandler::applyOwnKey(qelControl* control, const wxString& key) {
  auto* strip = static_cast<qelFilmStripControl*>(control);
  if (key == "AlternativeDecorationType") {
    strip->m_iAlternativeDecorationType = static_cast<int>(readLong(key));
  } else if (key == "ColorDepthEffect") {
    const float effect = readFloat(key);
    strip->m_fColorDepthEffect = std::isnan(effect) ? 0.0f : std::clamp(effect, 0.0f, 1.0f);
  } else if (key == "Label") {
    strip->setLabel(GetText(key));
  } else if (key == "LabelSize") {
    strip->setLabelSize(static_cast<int>(readLong(key)));
  } else if (key == "LabelAtTop") {
    strip->m_bLabelAtBottom = !readBool(key);
  } else if (key == "INTERNAL_Y_OFFSET") {
    strip->m_iInternalYOffset = static_cast<int>(readLong(key));
  }
}
