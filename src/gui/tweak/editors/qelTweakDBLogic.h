#pragma once

// The level editor without its window: one level in dB bound to a slider, and every
// element of a gain and an inverse-gain array (floats or doubles) rewritten from it at
// each slider event, under the module's engine lock.

#include "gui/tweak/editors/qelTweakSliderForm.h"

#include <cstdint>

class II_miscCoreAccess;
class II_qelTweakEditorView;

class qelTweakDBLogic {
 public:
  static constexpr int32_t kLevel = 10001;
  static constexpr int32_t kDone = 10027;
  static const qelTweakSliderForm kSlider;

  explicit qelTweakDBLogic(II_qelTweakEditorView& view) : m_view(view) {}

  // Binds the level and shows it; the arrays are not touched.
  void set(float* level, float* gains, float* inverseGains, int32_t count, II_miscCoreAccess* module = nullptr);
  void set(float* level, double* gains, double* inverseGains, int32_t count, II_miscCoreAccess* module = nullptr);
  void onLevelScroll();
  void onDone();

 private:
  void bindLevel(float* level, int32_t count, II_miscCoreAccess* module);

  II_qelTweakEditorView& m_view;
  float* m_pLevel = nullptr;  // none of the pointers is owned
  float* m_pFloatGains = nullptr;
  float* m_pFloatInverse = nullptr;
  double* m_pDoubleGains = nullptr;
  double* m_pDoubleInverse = nullptr;
  int32_t m_count = 0;
  II_miscCoreAccess* m_pModule = nullptr;
};
