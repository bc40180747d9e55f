#include "gui/tweak/editors/qelTweakTonestackLogic.h"

#include "dsp/tonestack/qelTonestackSettings.h"
#include "framework/qelTonestackTypes.h"
#include "gui/tweak/editors/II_qelTweakEditorView.h"

void qelTweakTonestackLogic::set(qelTonestackSettings* record) {
  m_pRecord = record;
  if (record == nullptr) return;
  m_view.select(kChoice, findTonestackPosition(record->iType));
}

void qelTweakTonestackLogic::storeSelection() {
  if (m_pRecord == nullptr) return;
  const qelTonestackType* entry = getTonestackType(m_view.selection(kChoice));
  m_pRecord->iType = entry != nullptr ? entry->id : 0;
}

void qelTweakTonestackLogic::onDone() {
  storeSelection();
  m_view.endModal(0);
}

void qelTweakTonestackLogic::onClose() {
  storeSelection();
  m_view.endModal(kCancelCode);
}
