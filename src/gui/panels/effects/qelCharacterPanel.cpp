/*
 * Serves two module types with one class, whose instances differ only in the layout that create
 * picks by type name. The character buttons are custom rows: their events arrive in onCustomEvent,
 * which turns the row into a character index and opens the filter editor for it.
 */
#include "gui/panels/effects/qelCharacterPanel.h"

#include "engine/qelParamCodes.h"
#include "gui/panels/II_miscPanelDialogs.h"
#include "gui/panels/qelPanelLayouts.h"

#include <cstring>
#include <string>

namespace {
using B = qelPanelBinding;
namespace pc = qelParamCode;
constexpr B kFx02[] = {
    B::knob("IDS_LENGTH", pc::kReverbLength),
    B::knob("IDS_WET", pc::kReverbAmount),
    B::knob("IDS_PREDELAY", pc::kPredelay),
    B::knob("IDS_ECHO_MS", pc::kEchoTime),
    B::knob("IDS_ECHO_FEEDBACK", pc::kEchoFeedback),
    B::knob("IDS_ECHO_AMOUNT", pc::kEchoAmount),
    B::custom("IDS_CHAR1"),
    B::custom("IDS_CHAR2"),
    B::custom("IDS_CHAR3"),
};
constexpr B kReverb2[] = {
    B::knob("IDS_LENGTH", pc::kReverbLength),
    B::knob("IDS_WET", pc::kReverbAmount),
    B::knob("IDS_PREDELAY", pc::kPredelay),
    B::knob("IDS_MODULATION", pc::kReverbModulation),
    B::knob("IDS_DAMPING", pc::kReverbDamping),
    B::custom("IDS_CHAR1"),
    B::custom("IDS_CHAR2"),
    B::custom("IDS_CHAR3"),
};
constexpr qelPanelLayout kLayouts[] = {
    {"fx_02", "IDS_FX_02_GUI", "fx_02_background.jpg", kFx02, false},
    {"reverb_2", "IDS_REVERB_2_GUI", "reverb_2_background.jpg", kReverb2, false},
};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayouts);
}  // namespace

qelCharacterPanel::qelCharacterPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                     const wxPoint& position, const qelPanelLayout& layout)
    : qelEffectPanel(parent, module, engine, position, layout) {}

// Returns null for a type name not in kLayouts. The table has static storage, so the layout passed
// to the panel outlives it.
qelModulePanel* qelCharacterPanel::create(const char* typeName, wxWindow* parent, II_miscCoreAccess* module,
                                          II_miscNativeAccess* engine, const wxPoint& position) {
  for (const qelPanelLayout& l : kLayouts)
    if (std::strcmp(l.typeName, typeName) == 0) return new qelCharacterPanel(parent, module, engine, position, l);
  return nullptr;
}

// The editor runs a nested event loop in which this panel and its module may be destroyed, so its
// call must stay the last statement.
void qelCharacterPanel::onCustomEvent(int row, wxEvent&) {
  const std::string id = layout().rows[row].xrcId;  // "IDS_CHAR1" .. "IDS_CHAR3"
  // The number comes from the id because row positions differ: "IDS_CHAR2" is row 7 in kFx02 but
  // row 6 in kReverb2. Its last character gives '2' - '1' = 1, so filter 1 opens under the caption
  // "Character 2".
  const int index = id.back() - '1';
  // An id that does not end in 1, 2 or 3 falls outside 0 to 2 and is ignored.
  if (m_pModule == nullptr || index < 0 || index > 2) return;
  // Nothing follows the editor: what it changed lives in the module's filter.
  qelPanelDialogs().runFilterEditor(this, wxString::Format("Character %d", index + 1), *m_pModule, index);
}
