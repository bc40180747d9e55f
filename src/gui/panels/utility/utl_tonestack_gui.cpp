/*
 * Builds a tone control panel from a constant row table and answers its custom row by running a
 * modal editor on the module. When the editor returns, the module is unprepared and prepared
 * again, provided the panel still exists.
 */
#include "gui/panels/utility/utl_tonestack_gui.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscCoreAccess.h"
#include "gui/panels/II_miscPanelDialogs.h"
#include "gui/panels/qelPanelGuard.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
namespace pc = qelParamCode;
constexpr qelPanelBinding kRows[] = {
    qelPanelBinding::knob("IDS_BASS", pc::kBass),
    qelPanelBinding::knob("IDS_MID", pc::kMid),
    qelPanelBinding::knob("IDS_TREBLE", pc::kTreble),
    qelPanelBinding::custom("IDS_TONESTACK"),
};
constexpr qelPanelLayout kLayout{"utl_tonestack", "IDS_UTL_TONESTACK_GUI", "utl_tonestack_background.jpg", kRows,
                                 false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

utl_tonestack_gui::utl_tonestack_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                     const wxPoint& position)
    : qelEffectPanel(parent, module, engine, position, kLayout) {}

void utl_tonestack_gui::onCustomEvent(int, wxEvent&) {
  if (m_pModule == nullptr) return;
  // Copied before the editor runs, so the calls after it need not read a member of the panel.
  II_miscCoreAccess* module = m_pModule;
  qelPanelGuard guard(*this);
  qelPanelDialogs().runTonestackEditor(this, "Tonestack", *module);
  // The panel may be destroyed while the editor is open; nothing may touch it or the module then.
  if (!guard.alive()) return;
  module->unprepare();
  module->prepare();
}
