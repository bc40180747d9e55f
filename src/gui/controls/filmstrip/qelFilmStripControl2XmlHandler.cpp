#include "gui/controls/filmstrip/qelFilmStripControl2XmlHandler.h"

#include "gui/controls/filmstrip/qelFilmStripControl2.h"

wxIMPLEMENT_DYNAMIC_CLASS(qelFilmStripControl2XmlHandler, wxXmlResourceHandler);

const std::vector<const char*>& qelFilmStripControl2XmlHandler::keys() const {
  static const std::vector<const char*> order = {
      "fLog",          "fMin",       "fMax",        "fValue",          "BITMAP_PATH",       "AlternativeDecorationType",
      "ColorDepthEffect", "Type",    "INTEGER_LOCKED", "HSL_MODIFIERS", "qelToolTip",        "midiAware",
      "TopLabel",      "BottomLabel", "LabelSize",  "MOVEMENT_WEIGHT", "INTERNAL_Y_OFFSET", "toplabeloffsety",
      "bottomlabeloffsety"};
  return order;
}

qelControl* qelFilmStripControl2XmlHandler::makeControl() {
  return m_instance ? wxStaticCast(m_instance, qelFilmStripControl2) : new qelFilmStripControl2;
}

void qelFilmStripControl2XmlHandler::applyOwnKey(qelControl* control, const wxString& key) {
  auto* strip = static_cast<qelFilmStripControl2*>(control);
  if (key == "AlternativeDecorationType")
    strip->m_iAlternativeDecorationType = static_cast<int>(readLong(key));
  else if (key == "ColorDepthEffect")
    strip->setColorDepthEffect(readFloat(key));
  else if (key == "TopLabel")
    strip->setTopLabel(GetText(key));
  else if (key == "BottomLabel")
    strip->setBottomLabel(GetText(key));
  else if (key == "LabelSize")
    strip->setLabelSize(static_cast<int>(readLong(key)));
  else if (key == "INTERNAL_Y_OFFSET")
    strip->m_iInternalYOffset = static_cast<int>(readLong(key));
  else if (key == "toplabeloffsety")
    strip->m_iTopLabelOffsetY = static_cast<int>(readLong(key));
  else if (key == "bottomlabeloffsety")
    strip->m_iBottomLabelOffsetY = static_cast<int>(readLong(key));
}
