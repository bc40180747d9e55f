/*
 * Edits a power-supply record in place: set repairs it, then ties each slider to its field, so
 * slider moves need no handler here. Choosing a template overwrites record fields behind the
 * sliders, which is why that path runs set again. Closing writes nothing more.
 */
#include "gui/tweak/editors/qelTweakPowerSupplyLogic.h"

#include "framework/qelNumeric.h"
#include "framework/qelSafeFloatLogged.h"
#include "gui/controls/qelControlValue.h"
#include "gui/tweak/editors/II_qelTweakEditorView.h"
#include "modules/stages/qelPowerSupplySettings.h"

const qelTweakSliderForm qelTweakPowerSupplyLogic::kSliders[kSliderCount] = {
    {kDrain, 175, 16, 5.0f, 1, 1.0f, "Time constant", 0.5f, 0.005f, "%.4f",
     "This controls how much the amp is draining the powersupply\nof stored charge. (Think of it as the \"size\" of "
     "the amp compared to the \"size\" of the powersupply.)\n"},
    {kChargeSpeed, 175, 16, 5.0f, 1, 1.0f, "Time constant", 0.0008f, 0.00005f, "%.6f",
     "This controls of quickly the powersupply replenishes its charge.\nIt effectively controls the \"speed\" "
     "response of the power supply."},
    {kFilterTap, 175, 16, 3.0f, 1, 1.0f, "Capacitor size", 30.0f, 1.0f, "%.2f uF",
     "Power supply filter tap capacitor. The larger the capacitors,\nthe more stable and slower the power is "
     "distributed to the preamp."},
    {kInfluence, 175, 16, 2.0f, 1, 1.0f, "Amount", 1.0f, 0.0f, "%.2f ",
     "This will define how much the system is affected by a voltage drop."},
};

void qelTweakPowerSupplyLogic::set(qelPowerSupplySettings* record) {
  m_pRecord = record;
  if (record == nullptr) return;
  // A supply needs some capacitance; exactly 1 uF is still valid.
  if (qelSafeFloatLogged(record->capacitor) < 1.0f) record->capacitor = 15.0f;
  const int32_t t = record->templateIndex;
  // An index outside the template range shows as no selection, yet its fields stay editable; only
  // template 0 locks them.
  m_view.select(kTemplate, t >= 0 && t < QEL_POWER_SUPPLY_TEMPLATES ? t : -1);
  // The ideal supply ignores these fields, so they are not offered.
  const bool editable = t != 0;
  // The capacitor was repaired above, before its slider is bound, so a stored 0.5 already shows as
  // 15.
  showField(kChargeSpeed, &record->chargeSpeed, editable);
  showField(kDrain, &record->drainFactor, editable);
  showField(kFilterTap, &record->capacitor, editable);
  // The influence counts only while its marker is on; otherwise it starts at 0.25. Setting the
  // marker keeps a later set from putting 0.25 over the user's value.
  if (record->influenceValid != QEL_SWITCH_ON) {
    record->influenceValid = QEL_SWITCH_ON;
    record->influence = 0.25f;
  }
  showField(kInfluence, &record->influence, editable);
}

// A disabled slider is still bound and shows its field. The pointer is handed to the slider, so
// field must stay valid as long as the binding does.
void qelTweakPowerSupplyLogic::showField(int32_t id, float* field, bool enabled) {
  m_view.enable(id, enabled);
  m_view.slider(id).m_pfBound = field;
  m_view.setSliderValue(id, qelSafeFloatLogged(*field));
}

void qelTweakPowerSupplyLogic::onTemplateSelected() {
  const int32_t chosen = m_view.selection(kTemplate);
  // With no list selection (-1) or no record, nothing is loaded and the view stays as it is.
  if (m_pRecord == nullptr || chosen < 0 || chosen >= QEL_POWER_SUPPLY_TEMPLATES) return;
  setPowerSupplyTemplate(chosen, m_pRecord);
  set(m_pRecord);
}

void qelTweakPowerSupplyLogic::onApply() { m_view.endModal(1); }
