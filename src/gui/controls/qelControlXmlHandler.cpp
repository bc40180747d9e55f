/*
 * Builds a skinned control from an XRC node. DoCreateResource creates the window first, then walks
 * the key list that the subclass supplies and applies each key the node has, trying the shared
 * keys before the subclass's own. The order of that list decides when a key takes effect, not the
 * order in the XML. The size is settled last, when the node gives none.
 */
#include "gui/controls/qelControlXmlHandler.h"

#include "gui/controls/qelControl.h"

#include <clocale>
#include <cmath>
#include <cstdlib>

qelControlXmlHandler::qelControlXmlHandler() { AddWindowStyles(); }

bool qelControlXmlHandler::CanHandle(wxXmlNode* node) { return IsOfClass(node, xrcClassName()); }

bool qelControlXmlHandler::parseBool(const wxString& text) { return text.Lower() == "1"; }

// The whole text must be a number: "12px" gives 0 here, while parseFloat would read 12 from it.
long qelControlXmlHandler::parseLong(const wxString& text) {
  long value = 0;
  return text.ToCLong(&value) ? value : 0;
}

float qelControlXmlHandler::parseFloat(const wxString& text) {
  // Built once and passed explicitly, because plain strtod follows the program's locale and would
  // stop at the point of "0.5" where the decimal sign is a comma.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  return static_cast<float>(strtod_l(text.utf8_str().data(), nullptr, cLocale));
}

float qelControlXmlHandler::movementWeight(float value) {
  const float weighted = 1.2f * value;
  // 0.5 gives 0.6; 0.9 gives 1.08 and is held at 1.05. NaN needs its own test because its
  // comparison with 1.05 is false.
  return std::isnan(weighted) || weighted > 1.05f ? 1.05f : weighted;
}

wxObject* qelControlXmlHandler::DoCreateResource() {
  qelControl* control = makeControl();
  control->Create(m_parentAsWindow, GetID(), GetPosition(), GetSize(), GetStyle("style", 0) | extraStyle(),
                  wxDefaultValidator, "control");
  for (const char* key : keys()) {
    if (!HasParam(key)) continue;
    if (!applySharedKey(control, key)) applyOwnKey(control, key);
  }
  SetupWindow(control);
  // A layout that gives no size leaves it to the skin's images, known only now that the
  // keys (type, skin folder) are read.
  if (!HasParam("size")) control->SetSize(control->GetBestSize());
  if (adoptsNotebook()) control->adoptNotebookBackground();
  return control;
}

// Returning false is what passes a key on to applyOwnKey, so a subclass never receives a key named
// here.
bool qelControlXmlHandler::applySharedKey(qelControl* c, const wxString& key) {
  if (key == "midiAware")
    c->m_bMidiAware = readBool(key);
  else if (key == "fLog")
    c->m_fLog = readFloat(key);
  else if (key == "fMin")
    c->setMin(readFloat(key));
  else if (key == "fMax")
    c->setMax(readFloat(key));
  else if (key == "fValue")
    valueSetsDefault() ? c->setValueAndDefault(readFloat(key)) : c->setValue(readFloat(key));
  else if (key == "BITMAP_PATH")
    c->setSkinPath(GetText(key));
  else if (key == "Type" || key == "TYPE")
    c->setType(static_cast<int>(readLong(key)));
  else if (key == "HSL_MODIFIERS")
    c->setHslModifiers(GetText(key, false));
  else if (key == "qelToolTip")
    c->setTipFormat(GetText(key), false);
  else if (key == "INTEGER_LOCKED")
    c->m_bIntegerLocked = readBool(key);
  else if (key == "MOVEMENT_WEIGHT")
    c->m_fMovementWeight = movementWeight(readFloat(key));
  else if (key == "ValuePrintf")
    c->m_sValuePrintf = GetText(key);
  else
    return false;
  return true;
}
