#pragma once

// The microphone editor without its window: model, distance, position and angle, written
// into the record when the dialog closes, whichever way.

#include "gui/tweak/editors/qelTweakSliderForm.h"

#include <cstdint>

class II_qelTweakEditorView;
struct qelMikingSettings;

class qelTweakMikingLogic {
 public:
  static constexpr int32_t kModel = 10025;
  static constexpr int32_t kAngle = 10000;
  static constexpr int32_t kPosition = 10001;
  static constexpr int32_t kDistance = 10040;
  static constexpr int32_t kApply = 10027;
  static constexpr int32_t kModels = 20;
  static const char* const kModelNames[kModels];  // the list shows "None", then these
  static constexpr int32_t kSliderCount = 3;
  static const qelTweakSliderForm kSliders[kSliderCount];  // distance, position, angle

  explicit qelTweakMikingLogic(II_qelTweakEditorView& view) : m_view(view) {}

  // Shows the record; writes nothing.
  void set(qelMikingSettings* record);
  // The list and the sliders into the record; a list without a selection leaves on and
  // model as they were.
  void writeSettings();
  void onApply();
  void onClose() { writeSettings(); }

 private:
  II_qelTweakEditorView& m_view;
  qelMikingSettings* m_pRecord = nullptr;  // not owned
};
