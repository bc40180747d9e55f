#pragma once

// The power-supply editor without its window: binds four sliders to the record, repairs
// the capacitor and the influence marker, loads templates. Every slider change lands in
// the record through its binding; the model takes it up at the next prepare.

#include "gui/tweak/editors/qelTweakSliderForm.h"

#include <cstdint>

class II_qelTweakEditorView;
struct qelPowerSupplySettings;

class qelTweakPowerSupplyLogic {
 public:
  static constexpr int32_t kDrain = 10000;
  static constexpr int32_t kChargeSpeed = 10001;
  static constexpr int32_t kFilterTap = 10002;
  static constexpr int32_t kInfluence = 10003;
  static constexpr int32_t kApply = 10027;
  static constexpr int32_t kTemplate = 10119;
  static constexpr int32_t kSliderCount = 4;
  static const qelTweakSliderForm kSliders[kSliderCount];  // drain, charge speed, filter tap, influence

  explicit qelTweakPowerSupplyLogic(II_qelTweakEditorView& view) : m_view(view) {}

  // Binds the record, repairs it and shows it (also after every template choice).
  void set(qelPowerSupplySettings* record);
  // Loads the chosen template into the record and shows it.
  void onTemplateSelected();
  void onApply();

 private:
  void showField(int32_t id, float* field, bool enabled);

  II_qelTweakEditorView& m_view;
  qelPowerSupplySettings* m_pRecord = nullptr;  // not owned
};
