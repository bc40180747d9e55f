#pragma once

// The cabinet box editor without its window: the three sizes in inches on sliders bound
// to the editor's own copies; the record (inches * 2.56 / 100) is written only by "Done".

#include "gui/tweak/editors/qelTweakSliderForm.h"

#include <cstdint>

class II_qelTweakEditorView;
struct qelCabinetBoxSettings;

class qelTweakCabinetBoxLogic {
 public:
  static constexpr int32_t kWidth = 10000;
  static constexpr int32_t kHeight = 10001;
  static constexpr int32_t kDepth = 10002;
  static constexpr int32_t kDone = 10027;
  static constexpr int32_t kSliderCount = 3;
  static const qelTweakSliderForm kSliders[kSliderCount];  // width, height, depth

  explicit qelTweakCabinetBoxLogic(II_qelTweakEditorView& view) : m_view(view) {}

  void setStruct(qelCabinetBoxSettings* record);
  // Writes the three sizes and closes.
  void onDone();
  // Closing otherwise leaves the record as it was.
  void onClose();

  float depthInches() const { return m_depth; }
  float heightInches() const { return m_height; }
  float widthInches() const { return m_width; }

 private:
  II_qelTweakEditorView& m_view;
  qelCabinetBoxSettings* m_pRecord = nullptr;  // not owned
  float m_depth = 0.0f;                        // inches, bound to the depth slider
  float m_height = 0.0f;
  float m_width = 0.0f;
};
