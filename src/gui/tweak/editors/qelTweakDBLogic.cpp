#include "gui/tweak/editors/qelTweakDBLogic.h"

#include "framework/qelEngineLockHold.h"
#include "framework/qelNumeric.h"
#include "framework/qelSafeFloatLogged.h"
#include "gui/controls/qelControlValue.h"
#include "gui/tweak/editors/II_qelTweakEditorView.h"

const qelTweakSliderForm qelTweakDBLogic::kSlider = {kLevel, 175, 16, -1.0f, 1, 0.0f, "Level", 32.0f, -32.0f,
                                                     "%.2f dB", nullptr};

void qelTweakDBLogic::set(float* level, float* gains, float* inverseGains, int32_t count, II_miscCoreAccess* module) {
  m_pFloatGains = gains;
  m_pFloatInverse = inverseGains;
  m_pDoubleGains = nullptr;
  m_pDoubleInverse = nullptr;
  bindLevel(level, count, module);
}

void qelTweakDBLogic::set(float* level, double* gains, double* inverseGains, int32_t count,
                          II_miscCoreAccess* module) {
  m_pFloatGains = nullptr;
  m_pFloatInverse = nullptr;
  m_pDoubleGains = gains;
  m_pDoubleInverse = inverseGains;
  bindLevel(level, count, module);
}

void qelTweakDBLogic::bindLevel(float* level, int32_t count, II_miscCoreAccess* module) {
  m_pLevel = level;
  m_count = count;
  m_pModule = module;
  m_view.slider(kLevel).m_pfBound = level;
  if (level != nullptr) m_view.setSliderValue(kLevel, qelSafeFloatLogged(*level));
}

void qelTweakDBLogic::onLevelScroll() {
  if (m_count < 1) return;
  const float g = static_cast<float>(qelDbToLinear(m_view.slider(kLevel).getValue()));
  const float inverse = 1.0f / g;
  // The audio thread reads these arrays: one short hold for the whole rewrite.
  qelEngineLockHold hold(m_pModule);
  for (int32_t i = 0; i < m_count; ++i) {
    if (m_pFloatGains != nullptr) m_pFloatGains[i] = g;
    if (m_pFloatInverse != nullptr) m_pFloatInverse[i] = inverse;
    if (m_pDoubleGains != nullptr) m_pDoubleGains[i] = g;
    if (m_pDoubleInverse != nullptr) m_pDoubleInverse[i] = inverse;
  }
}

void qelTweakDBLogic::onDone() { m_view.endModal(1); }
