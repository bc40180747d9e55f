#pragma once

// The negative feedback editor without its window: one slider for the magnitude and
// "Inverted" for the sign of the model's feedback coefficient, written on every event.

#include "gui/tweak/editors/qelTweakSliderForm.h"

#include <cstdint>

class II_miscCoreAccess;
class II_qelTweakEditorView;

class qelTweakNFBLogic {
 public:
  static constexpr int32_t kCoefficient = 10001;
  static constexpr int32_t kInverted = 10110;
  static constexpr int32_t kDone = 10027;
  static const qelTweakSliderForm kSlider;
  static constexpr const char* kInvertedTip =
      "Checking this box actually invertes the phase of the feedback,\nmaking it \"positive\". In small amounts this "
      "will add pleasing distortion\nto the stage, but if going over a certain limit it will cause\nexcessive "
      "feedback noise!";

  explicit qelTweakNFBLogic(II_qelTweakEditorView& view) : m_view(view) {}

  // Shows the coefficient; writes nothing (the slider is not bound).
  void set(float* coefficient, II_miscCoreAccess* module);
  // The slider's value, negated while "Inverted" is checked, into the coefficient.
  void writeCoefficient();
  void onDone();

 private:
  II_qelTweakEditorView& m_view;
  float* m_pCoefficient = nullptr;        // not owned
  II_miscCoreAccess* m_pModule = nullptr;  // not owned; kept for the opener's use
};
