#pragma once

// The output transformer editor without its window: five sliders bound to the record,
// the repairs of an unset coefficient and leakage, and the matching class read-out.

#include "gui/tweak/editors/qelTweakSliderForm.h"

#include <cstdint>
#include <string>

class II_qelTweakEditorView;
struct qelTransformerSettings;

class qelTweakTransformerLogic {
 public:
  static constexpr int32_t kSecondaryLowpass = 10000;
  static constexpr int32_t kPrimaryHighpass = 10001;
  static constexpr int32_t kDirect = 10002;
  static constexpr int32_t kMatching = 10003;
  static constexpr int32_t kFluxLeakage = 10004;
  static constexpr int32_t kDone = 10027;
  static constexpr int32_t kSliderCount = 5;
  static const qelTweakSliderForm kSliders[kSliderCount];  // top to bottom

  explicit qelTweakTransformerLogic(II_qelTweakEditorView& view) : m_view(view) {}

  void set(qelTransformerSettings* record);
  // The class a matching coefficient falls in ("Dropout" ... "Transparent").
  static const char* matchingClass(float c);
  // The "Matching" read-out format for a coefficient: "(Matched) %0.2f".
  static std::string matchingFormat(float c);
  void updateMatchingLabel();
  void onDone();

 private:
  II_qelTweakEditorView& m_view;
  qelTransformerSettings* m_pRecord = nullptr;  // not owned
};
