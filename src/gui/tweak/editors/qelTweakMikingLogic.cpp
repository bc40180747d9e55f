/*
 * Moves a microphone record into the dialog's list and sliders and back, converting units both
 * ways. set keeps the record pointer and shows the values without binding the sliders, so the
 * record changes only in writeSettings, which onApply and onClose both run. With a null record
 * neither direction touches the view or any settings.
 */
#include "gui/tweak/editors/qelTweakMikingLogic.h"

#include "framework/qelSafeFloatLogged.h"
#include "gui/controls/qelControlValue.h"
#include "gui/tweak/editors/II_qelTweakEditorView.h"
#include "modules/stages/qelMikingSettings.h"

// The index is the model number stored in the record, so the order must not change; the list runs
// one higher because "None" comes first.
const char* const qelTweakMikingLogic::kModelNames[kModels] = {
    "SX57",          "MDX421 U",           "MDX441 Normal",          "MDX441 6dB Bass cut",
    "MDX441 9dB Bass cut", "MDX441 12dB Bass cut", "MDX441 18dB Bass cut", "UX87 Omni",
    "UX87 Cardioid", "UX87 Figure 8",      "UX87 Omni Bass cut",     "UX87 Cardioid Bass cut",
    "UX87 Figure 8 Bass cut", "KMX84",     "X414 Omni",              "X414 Cardioid",
    "X414 Omni 75 Hz cut", "X414 Cardioid 75 Hz cut", "X414 Omni 150 Hz cut", "X414 Cardioid 150 Hz cut",
};

const qelTweakSliderForm qelTweakMikingLogic::kSliders[kSliderCount] = {
    {kDistance, 128, 16, 3.0f, 1, 1.0f, "Distance:", 25.0f, 0.05f, "%.02f\"",
     "The distance from speaker out to the mike."},
    {kPosition, 128, 16, -1.0f, 1, 1.0f, "Cone", 100.0f, 0.0f, "Edge",
     "The mike position between the cone and speaker edge.\nWhen run in stereo, a second virtual mike is used for "
     "stereo effect."},
    {kAngle, 128, 16, -1.0f, 1, 1.0f, "Radians:", 6.28f, 0.0f, "%.02f radians",
     "When run in stereo, this parameter represents the angle between two virtual mikes."},
};

void qelTweakMikingLogic::set(qelMikingSettings* record) {
  m_pRecord = record;
  if (record == nullptr) return;
  int32_t entry = 0;
  // Entry 0 means switched off, model 0 is entry 1 and model 19 is entry 20. A model outside the
  // table selects nothing, so a later write leaves it alone.
  if (record->on != 0) entry = record->model >= 0 && record->model < kModels ? record->model + 1 : -1;
  m_view.select(kModel, entry);
  // The distance is stored as inches * 20 / 100.
  m_view.setSliderValue(kDistance,
                        static_cast<float>(static_cast<double>(qelSafeFloatLogged(record->distance)) * 100.0 / 20.0));
  m_view.setSliderValue(kPosition, qelSafeFloatLogged(record->position) * 100.0f);
  m_view.setSliderValue(kAngle, qelSafeFloatLogged(record->angle));
}

void qelTweakMikingLogic::writeSettings() {
  if (m_pRecord == nullptr) return;
  const int32_t entry = m_view.selection(kModel);
  if (entry > 0) {
    m_pRecord->model = entry - 1;
    m_pRecord->on = 1;
  } else if (entry == 0) {
    // "None" clears the switch alone; the model number stays in the record.
    m_pRecord->on = 0;
  }
  // Inverse of the conversion in set: a slider at 10 inches stores 2.0, which shows as 10 again.
  m_pRecord->distance = static_cast<float>(static_cast<double>(m_view.slider(kDistance).getValue()) * 20.0 / 100.0);
  m_pRecord->position = m_view.slider(kPosition).getValue() / 100.0f;
  m_pRecord->angle = m_view.slider(kAngle).getValue();
}

void qelTweakMikingLogic::onApply() {
  writeSettings();
  m_view.endModal(0);
}
