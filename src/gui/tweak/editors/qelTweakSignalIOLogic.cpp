/*
 * Edits six filter slots and an input level in one record and passes the whole record to the stage
 * after each change. set is the centre: it shows all slots, binds the sliders to the record and
 * ends in apply. The check box and type handlers first write their part of the record and then run
 * set, whereas slider values arrive through the bindings. Closing the dialog therefore has nothing
 * left to write.
 */
#include "gui/tweak/editors/qelTweakSignalIOLogic.h"

#include "framework/qelEngineLockHold.h"
#include "framework/qelNumeric.h"
#include "framework/qelSafeFloatLogged.h"
#include "gui/controls/qelControlValue.h"
#include "gui/tweak/editors/II_qelTweakEditorView.h"
#include "gui/tweak/editors/qelFilterTypeChoice.h"
#include "modules/stages/II_qelcSignalIO.h"
#include "modules/stages/qelSignalIOSettings.h"

// Built once, on the first call, and shared afterwards: one level slider plus three for each of
// six slots makes 19.
const std::vector<qelTweakSliderForm>& qelTweakSignalIOLogic::sliders() {
  static const std::vector<qelTweakSliderForm> all = [] {
    std::vector<qelTweakSliderForm> v;
    v.push_back({kInputLevel, 150, 16, 7.0f, 1, 1.0f, "Nominal input level", 10.0f, 0.01f, "%.03f Volt", nullptr});
    for (const SlotIds& s : kSlotIds) {
      v.push_back({s.gain, 200, 24, -1.0f, 1, 1.0f, "Band gain", 32.0f, -32.0f, "%.02f dB", nullptr});
      v.push_back({s.frequency, 200, 16, 5.0f, 1, 1.0f, "Frequency", 20000.0f, 20.0f, "%.02f Hz", nullptr});
      v.push_back({s.q, 200, 16, 4.0f, 1, 1.0f, "Q (bandwidth)", 10.0f, 0.1f, "%.02f", nullptr});
    }
    return v;
  }();
  return all;
}

namespace {

// Maps a slot number to its half of the record: slot 1 is inputSection[1], slot 4 is
// outputSection[1].
qelFilterSettings& slotSettings(qelSignalIOSettings& r, int32_t s) {
  return s < 3 ? r.inputSection[s].settings : r.outputSection[s - 3].settings;
}

int32_t& slotSwitch(qelSignalIOSettings& r, int32_t s) { return s < 3 ? r.inputOn[s] : r.outputOn[s - 3]; }

// The types whose design uses the band gain.
bool usesGain(int32_t type) { return type == 1 || type == 2 || type == 3 || type == 8 || type == 9; }

}  // namespace

void qelTweakSignalIOLogic::set(qelSignalIOSettings* record, II_qelcSignalIO* stage, II_miscCoreAccess* module) {
  m_pRecord = record;
  m_pStage = stage;
  m_pModule = module;
  // The pointers are stored before this check, so after a null record the handlers find no record
  // and do nothing.
  if (record == nullptr) return;
  for (int32_t s = 0; s < kSlots; ++s) {
    const SlotIds& ids = kSlotIds[s];
    qelFilterSettings& f = slotSettings(*record, s);
    const int32_t sw = slotSwitch(*record, s);
    m_view.check(ids.enable, qelIsOn(sw));
    m_view.select(ids.type, qelFilterTypeEntry(f.type));
    // References into the record, not copies: the sliders go on writing to these fields after set
    // returns.
    const struct {
      int32_t id;
      float* field;
    } bound[] = {{ids.frequency, &f.frequency}, {ids.gain, &f.gain}, {ids.q, &f.Q}};
    for (const auto& b : bound) {
      m_view.slider(b.id).m_pfBound = b.field;
      m_view.setSliderValue(b.id, qelSafeFloatLogged(*b.field));
    }
    const bool on = qelIsOn(sw);
    m_view.enable(ids.type, on);
    m_view.enable(ids.frequency, on);
    // The gain needs both the switch and a type that uses it. Types 8 and 9 count although the
    // list has no entry for them, since a record may still hold them.
    m_view.enable(ids.gain, on && usesGain(f.type));
    m_view.enable(ids.q, on);
  }
  m_view.slider(kInputLevel).m_pfBound = &record->inputLevel;
  m_view.setSliderValue(kInputLevel, qelSafeFloatLogged(record->inputLevel));
  // Comes last, so merely showing a record also redesigns the stage from it.
  apply();
}

void qelTweakSignalIOLogic::apply() {
  // Without a stage the record can still be edited; the changes just stay in it.
  if (m_pRecord == nullptr || m_pStage == nullptr) return;
  // The audio thread runs the same filters: it must never see a half-redesigned stage.
  qelEngineLockHold hold(m_pModule);
  // The hold lasts to the end of the function and so covers the whole call.
  m_pStage->applySettings(*m_pRecord);
}

// The level affects no other control, so the view need not be refreshed as it is for the filter
// sliders.
void qelTweakSignalIOLogic::onInputLevelScroll() { apply(); }

void qelTweakSignalIOLogic::onFilterSliderScroll() { set(m_pRecord, m_pStage, m_pModule); }

void qelTweakSignalIOLogic::onEnableClick() {
  if (m_pRecord == nullptr) return;
  // All six boxes are read, whichever was clicked, so no slot number is needed.
  for (int32_t s = 0; s < kSlots; ++s) qelSetOn(slotSwitch(*m_pRecord, s), m_view.isChecked(kSlotIds[s].enable));
  set(m_pRecord, m_pStage, m_pModule);
}

void qelTweakSignalIOLogic::onTypeSelected(int32_t choiceId) {
  if (m_pRecord == nullptr) return;
  for (int32_t s = 0; s < kSlots; ++s) {
    // The list's id identifies the slot: 10009 is the type list of slot 2.
    if (kSlotIds[s].type != choiceId) continue;
    const int32_t entry = m_view.selection(choiceId);
    // The other slots keep their types, those without an entry (0, 8 to 11) included.
    if (entry >= 0) slotSettings(*m_pRecord, s).type = qelFilterTypeOfEntry(entry);
  }
  set(m_pRecord, m_pStage, m_pModule);
}

void qelTweakSignalIOLogic::onDone() { m_view.endModal(0); }
