/*
 * Splits a signed coefficient into a magnitude for the slider and a sign for the check box, and
 * joins the two again on each write. A null coefficient makes both directions do nothing.
 */
#include "gui/tweak/editors/qelTweakNFBLogic.h"

#include "framework/qelSafeFloatLogged.h"
#include "gui/controls/qelControlValue.h"
#include "gui/tweak/editors/II_qelTweakEditorView.h"

#include <cmath>

const qelTweakSliderForm qelTweakNFBLogic::kSlider = {
    kCoefficient, 175, 16, 5.0f, 1, 1.0f, "Coefficient", 10.0f, 0.0f, "%.2f",
    "The coefficient is an adjustment in regard to the actual feedback according to specification."};

void qelTweakNFBLogic::set(float* coefficient, II_miscCoreAccess* module) {
  m_pCoefficient = coefficient;
  m_pModule = module;
  if (coefficient == nullptr) return;
  const float shown = qelSafeFloatLogged(*coefficient);
  // The slider starts at 0 and cannot show a sign: -2.5 appears as 2.5 with "Inverted" checked,
  // and is written back as 0 - 2.5.
  m_view.setSliderValue(kCoefficient, std::fabs(shown));
  // The sign alone carries the phase: -0 and NaN show as not inverted.
  m_view.check(kInverted, shown < 0.0f);
}

void qelTweakNFBLogic::writeCoefficient() {
  if (m_pCoefficient == nullptr) return;
  const float v = m_view.slider(kCoefficient).getValue();
  *m_pCoefficient = m_view.isChecked(kInverted) ? 0.0f - v : v;
}

void qelTweakNFBLogic::onDone() {
  writeCoefficient();
  m_view.endModal(1);
}
