/*
 * Pairs the Tarn power amp's own skin names with qelPower::kStageRows, so a change to those rows
 * also reaches the Duskan power amp; qelMakerPanel supplies the behaviour.
 */
#include "gui/panels/power_brennixTarn_gui.h"

#include "gui/panels/qelPowerRows.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
constexpr qelPanelLayout kLayout{"power_brennixTarn", "IDS_POWER_BRENNIXTARN_GUI", "power_brennixTarn_background.jpg",
                                 qelPower::kStageRows, false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

power_brennixTarn_gui::power_brennixTarn_gui(wxWindow* parent, II_miscCoreAccess* module,
                                           II_miscNativeAccess* engine, const wxPoint& position)
    : qelMakerPanel(parent, module, engine, position, kLayout, EnableChange::BlanketThenRefresh) {}
