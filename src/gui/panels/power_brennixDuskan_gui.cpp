/*
 * Feeds the Duskan power amp's skin names and the rows of qelPower::kStageRows, also used by the
 * Tarn power amp, to qelMakerPanel, which does the work under EnableChange::BlanketThenRefresh.
 */
#include "gui/panels/power_brennixDuskan_gui.h"

#include "gui/panels/qelPowerRows.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
constexpr qelPanelLayout kLayout{"power_brennixDuskan", "IDS_POWER_BRENNIXDUSKAN_GUI", "power_brennixDuskan_background.jpg",
                                 qelPower::kStageRows, false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

power_brennixDuskan_gui::power_brennixDuskan_gui(wxWindow* parent, II_miscCoreAccess* module,
                                           II_miscNativeAccess* engine, const wxPoint& position)
    : qelMakerPanel(parent, module, engine, position, kLayout, EnableChange::BlanketThenRefresh) {}
