#include "gui/panels/power_brennixTarn_gui.h"

#include "gui/panels/qelPowerRows.h"

namespace {
constexpr qelPanelLayout kLayout{"power_brennixTarn", "IDS_POWER_BRENNIXTARN_GUI", "power_brennixTarn_background.jpg",
                                 qelPower::kStageRows, false};
}  // namespace

power_brennixTarn_gui::power_brennixTarn_gui(wxWindow* parent, II_miscCoreAccess* module,
                                           II_miscNativeAccess* engine, const wxPoint& position)
    : qelMakerPanel(parent, module, engine, position, kLayout, EnableChange::BlanketThenRefresh) {}
