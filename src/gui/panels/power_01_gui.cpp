/*
 * Joins the skin's names for the generic power amp to the rows in qelPower::kGenericRows and adds
 * no behaviour of its own to qelBoundPanel.
 */
#include "gui/panels/power_01_gui.h"

#include "gui/panels/qelPowerRows.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
constexpr qelPanelLayout kLayout{"power_01", "IDS_POWER_01_GUI", "power_01_background.jpg", qelPower::kGenericRows,
                                 false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

power_01_gui::power_01_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                           const wxPoint& position)
    : qelBoundPanel(parent, module, engine, position, kLayout) {}
