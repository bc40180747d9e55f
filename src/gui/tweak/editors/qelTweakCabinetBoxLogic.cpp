#include "gui/tweak/editors/qelTweakCabinetBoxLogic.h"

#include "framework/qelLog.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/qelControlValue.h"
#include "gui/tweak/editors/II_qelTweakEditorView.h"
#include "modules/stages/qelCabinetBoxSettings.h"

namespace {
constexpr const char* kSource = "primitives/qelModeling/TweakModuleCabinetBox";

// The record keeps lengths in its own unit: inches * 2.56 / 100.
double toInches(float stored) { return static_cast<double>(qelSafeFloat(stored)) * 100.0 / 2.56; }
float toStored(float inches) { return static_cast<float>(static_cast<double>(inches) * 2.56 / 100.0); }
}  // namespace

const qelTweakSliderForm qelTweakCabinetBoxLogic::kSliders[kSliderCount] = {
    {kWidth, 200, 16, -1.0f, 1, 1.0f, "Width", 40.0f, 8.0f, "%.2f\"", nullptr},
    {kHeight, 200, 16, -1.0f, 1, 1.0f, "Height", 40.0f, 8.0f, "%.2f\"", nullptr},
    {kDepth, 200, 16, -1.0f, 1, 1.0f, "Depth", 20.0f, 4.0f, "%.2f\"", nullptr},
};

void qelTweakCabinetBoxLogic::setStruct(qelCabinetBoxSettings* record) {
  qelScopeLogger scope(kSource, __LINE__, "TweakModuleCabinetBox::setStruct");
  m_pRecord = record;
  if (record == nullptr) return;
  m_depth = static_cast<float>(toInches(record->depth));
  m_height = static_cast<float>(toInches(record->height));
  m_width = static_cast<float>(toInches(record->width));
  qelLog(kSource, __LINE__, QEL_LOG_VERBOSE, "Cabinet before editing: D %.1f x H %.1f x W %.1f",
         static_cast<double>(m_depth), static_cast<double>(m_height), static_cast<double>(m_width));
  const struct {
    int32_t id;
    float* inches;
  } bound[] = {{kWidth, &m_width}, {kHeight, &m_height}, {kDepth, &m_depth}};
  for (const auto& b : bound) {
    m_view.slider(b.id).m_pfBound = b.inches;
    m_view.setSliderValue(b.id, *b.inches);
  }
}

void qelTweakCabinetBoxLogic::onDone() {
  qelScopeLogger scope(kSource, __LINE__, "TweakModuleCabinetBox::OnSDoneClick");
  if (m_pRecord != nullptr) {
    m_pRecord->depth = toStored(m_view.slider(kDepth).getValue());
    m_pRecord->width = toStored(m_view.slider(kWidth).getValue());
    m_pRecord->height = toStored(m_view.slider(kHeight).getValue());
    qelLog(kSource, __LINE__, QEL_LOG_VERBOSE, "Cabinet after editing: D %.1f x H %.1f x W %.1f",
           static_cast<double>(m_view.slider(kDepth).getValue()), static_cast<double>(m_view.slider(kHeight).getValue()),
           static_cast<double>(m_view.slider(kWidth).getValue()));
  }
  m_view.endModal(0);
}

void qelTweakCabinetBoxLogic::onClose() { qelScopeLogger scope(kSource, __LINE__, "TweakModuleCabinetBox::OnCloseWindow"); }
