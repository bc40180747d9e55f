/*
 * Gives qelMakerPanel the Lorimer power amp's skin names and qelPower::kOutputRows, and picks
 * EnableChange::BlanketOnly where the Duskan and Tarn power amps pick BlanketThenRefresh.
 */
#include "gui/panels/power_brennixLorimer_gui.h"

#include "gui/panels/qelPowerRows.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
constexpr qelPanelLayout kLayout{"power_brennixLorimer", "IDS_POWER_BRENNIXLORIMER_GUI", "power_brennixLorimer_background.jpg",
                                 qelPower::kOutputRows, false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

power_brennixLorimer_gui::power_brennixLorimer_gui(wxWindow* parent, II_miscCoreAccess* module,
                                           II_miscNativeAccess* engine, const wxPoint& position)
    : qelMakerPanel(parent, module, engine, position, kLayout, EnableChange::BlanketOnly) {}
