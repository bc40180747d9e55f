#include "gui/panels/utility/utl_tonestack_gui.h"

#include "framework/II_miscCoreAccess.h"
#include "gui/panels/II_miscPanelDialogs.h"
#include "gui/panels/qelPanelGuard.h"

namespace {
constexpr qelPanelBinding kRows[] = {
    qelPanelBinding::knob("IDS_BASS", 1),
    qelPanelBinding::knob("IDS_MID", 2),
    qelPanelBinding::knob("IDS_TREBLE", 3),
    qelPanelBinding::custom("IDS_TONESTACK"),
};
constexpr qelPanelLayout kLayout{"utl_tonestack", "IDS_UTL_TONESTACK_GUI", "utl_tonestack_background.jpg", kRows,
                                 false};
}  // namespace

utl_tonestack_gui::utl_tonestack_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                     const wxPoint& position)
    : qelEffectPanel(parent, module, engine, position, kLayout) {}

void utl_tonestack_gui::onCustomEvent(int, wxEvent&) {
  if (m_pModule == nullptr) return;
  II_miscCoreAccess* module = m_pModule;
  qelPanelGuard guard(*this);
  qelPanelDialogs().runTonestackEditor(this, "Tonestack", *module);
  if (!guard.alive()) return;
  module->unprepare();
  module->prepare();
}
