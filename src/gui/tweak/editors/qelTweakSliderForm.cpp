/*
 * Turns one table row into a slider, or sets just the value part on a bare value model.
 */
#include "gui/tweak/editors/qelTweakSliderForm.h"

#include "gui/controls/qelControlValue.h"
#include "gui/controls/slider/qelSlider.h"

#include <wx/intl.h>

void qelTweakSetupSliderValue(qelControlValue& value, const qelTweakSliderForm& form) {
  value.m_fLog = form.fLog;
  // The first value may lie outside the form's own range, such as 1.0 against the charge speed's
  // maximum of 0.0008, so it goes in before the limits.
  value.storeValue(form.first);
  value.setMax(form.maximum);
  value.setMin(form.minimum);
}

qelSlider* qelTweakCreateSlider(wxWindow* parent, const qelTweakSliderForm& form) {
  auto* s = new qelSlider(parent, form.id, wxDefaultPosition, wxSize(form.width, form.height), wxNO_BORDER);
  s->m_fLog = form.fLog;
  s->setType(form.skinType);
  s->setSkinPath("skins");
  s->setValue(form.first);
  s->setVertical(false);
  s->setLabel(wxString::FromUTF8(form.label));
  s->setMax(form.maximum);
  s->setMin(form.minimum);
  s->setValuePrintf(wxString::FromUTF8(form.format));
  if (form.toolTip != nullptr) s->SetToolTip(wxGetTranslation(wxString::FromUTF8(form.toolTip)));
  return s;
}
