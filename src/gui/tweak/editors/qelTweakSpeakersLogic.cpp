/*
 * Shows a speaker count and type in two lists and writes the choices back on closing. The two
 * pointers are independent: either may be null, and the other value is still shown and written.
 */
#include "gui/tweak/editors/qelTweakSpeakersLogic.h"

#include "gui/tweak/editors/II_qelTweakEditorView.h"
#include "modules/stages/qelSpeakerSettings.h"

// The index is the stored type number, "None" being 0, so the order must not change.
const char* const qelTweakSpeakersLogic::kTypeNames[kTypeEntries] = {
    "None",
    "Red Tinker 12\"",
    "Tinker Light 12\"",
    "Jensn P12R Vintage 12\"",
    "Heavenly Green 12\"",
    "Heavenly Vintage 12\"",
    "Heavenly Blue 12\"",
    "Jensn C15N Vintage 15\"",
    "Jensn Mod10-35 10\"",
};

const char* const qelTweakSpeakersLogic::kCountNames[kCountEntries] = {"1 speaker", "2 speakers", "4 speakers"};

namespace {
// Parallel to kCountNames: entry 2, "4 speakers", stores 4.
constexpr int32_t kCounts[qelTweakSpeakersLogic::kCountEntries] = {1, 2, 4};
}  // namespace

void qelTweakSpeakersLogic::set(qelSpeakerSettings* record, int32_t* speakerType) {
  m_pRecord = record;
  m_pType = speakerType;
  if (record != nullptr) {
    // A count other than 1, 2 or 4, such as 3, selects nothing and so survives writeSettings
    // unless the user picks an entry.
    int32_t entry = -1;
    for (int32_t i = 0; i < kCountEntries; ++i)
      if (kCounts[i] == record->count) entry = i;
    m_view.select(kCount, entry);
  }
  if (speakerType != nullptr)
    m_view.select(kType, *speakerType >= 0 && *speakerType < kTypeEntries ? *speakerType : -1);
}

void qelTweakSpeakersLogic::writeSettings() {
  const int32_t count = m_view.selection(kCount);
  if (m_pRecord != nullptr && count >= 0 && count < kCountEntries) m_pRecord->count = kCounts[count];
  // A type the list cannot show stays as it was unless the user picked one.
  const int32_t type = m_view.selection(kType);
  if (m_pType != nullptr && type >= 0) *m_pType = type;
}

void qelTweakSpeakersLogic::onDone() {
  writeSettings();
  m_view.endModal(0);
}
