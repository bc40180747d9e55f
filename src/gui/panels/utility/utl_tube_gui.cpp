/*
 * Builds a panel from a constant row table, tints its background once per creation and runs a
 * modal editor for its custom row. The tint is applied before the base class creates the controls.
 * After the editor, the module is unprepared and prepared again only if the panel survived.
 */
#include "gui/panels/utility/utl_tube_gui.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscCoreAccess.h"
#include "gui/panels/II_miscPanelDialogs.h"
#include "gui/panels/qelPanelGuard.h"
#include "gui/skin/qelBitmap.h"
#include "gui/panels/qelPanelLayouts.h"

#include <cstdint>
#include <cstdlib>

namespace {
namespace pc = qelParamCode;
constexpr qelPanelBinding kRows[] = {
    qelPanelBinding::knob("IDS_OUTPUT_ADJUST", pc::kOutputLevel),
    qelPanelBinding::knob("IDS_INPUT_ADJUST", pc::kInputLevel),
    qelPanelBinding::custom("IDS_TUBE"),
};
constexpr qelPanelLayout kLayout{"utl_tube", "IDS_UTL_TUBE_GUI", "utl_tube_background.jpg", kRows, false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

utl_tube_gui::utl_tube_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                           const wxPoint& position)
    : qelEffectPanel(parent, module, engine, position, kLayout) {}

// Adding 100 after the first remainder keeps r in 0 to 99 for negative draws too: -1 gives 99 and
// a factor of 0.902, while 0 gives 1.1.
float utl_tube_gui::tintGain(int draw) {
  const int r = ((draw % 100) + 100) % 100;
  return 1.1f - static_cast<float>(r) * 0.002f;
}

bool utl_tube_gui::OnCreatePanelAndControls() {
  if (m_pBackground != nullptr) {
    // Takes 0 to 127 from the panel's own address, so the hue shift below lies between 0.05 and
    // -0.077.
    const auto k = static_cast<int>(reinterpret_cast<uintptr_t>(this) & 0x7f);
    m_pBackground->shiftHsl(0.05f - static_cast<float>(k) * 0.001f, 0.0f, 0.0f, tintGain(std::rand()));
  }
  return qelEffectPanel::OnCreatePanelAndControls();
}

void utl_tube_gui::onCustomEvent(int, wxEvent&) {
  if (m_pModule == nullptr) return;
  II_miscCoreAccess* module = m_pModule;
  // Must be set up before the editor starts, because it reports afterwards whether this panel is
  // still there.
  qelPanelGuard guard(*this);
  qelPanelDialogs().runTubeEditor(this, "Tube", *module);
  // The editor's loop may have run a rebuild that took the panel and its module away.
  if (!guard.alive()) return;
  module->unprepare();
  module->prepare();
}
