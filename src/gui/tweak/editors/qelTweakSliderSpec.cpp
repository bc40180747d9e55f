/*
 * Runs the same steps as the qelTweakSliderForm overloads, but from a qelTweakSliderSpec; a change
 * to the order of steps concerns both.
 */
#include "gui/tweak/editors/qelTweakSliderSpec.h"

#include "gui/controls/qelControlValue.h"
#include "gui/controls/slider/qelSlider.h"

#include <wx/intl.h>

void qelTweakSetupSliderValue(qelControlValue& value, const qelTweakSliderSpec& spec) {
  value.m_fLog = spec.fLog;
  value.storeValue(spec.first);
  value.setMax(spec.maximum);
  value.setMin(spec.minimum);
}

qelSlider* qelTweakCreateSlider(wxWindow* parent, const qelTweakSliderSpec& spec) {
  auto* s = new qelSlider(parent, spec.id, wxDefaultPosition, wxSize(spec.width, spec.height), wxNO_BORDER);
  s->m_fLog = spec.fLog;
  s->setType(spec.skinType);
  s->setSkinPath("skins");
  // Set while the slider has no limits from the spec yet; maximum and minimum follow below.
  s->setValue(spec.first);
  s->setVertical(false);
  s->setLabel(wxString::FromUTF8(spec.label));
  s->setMax(spec.maximum);
  s->setMin(spec.minimum);
  s->setValuePrintf(wxString::FromUTF8(spec.format));
  // Label and format are passed on untranslated; the tool tip alone is looked up, and null skips
  // it.
  if (spec.toolTip != nullptr) s->SetToolTip(wxGetTranslation(wxString::FromUTF8(spec.toolTip)));
  return s;
}
