/*
 * Runs the Lorimer preamp on qelMakerPanel with the rows of qelLorimer::kRows and, unlike the
 * Duskan and Kesh preamps, names its EnableChange: BlanketOnly, as the Lorimer power amp does.
 */
#include "gui/panels/pre_brennixLorimer_gui.h"

#include "gui/panels/qelLorimerRows.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
constexpr qelPanelLayout kLayout{"pre_brennixLorimer", "IDS_PRE_BRENNIXLORIMER_GUI",
                                 "pre_brennixLorimer_background.jpg", qelLorimer::kRows, false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

pre_brennixLorimer_gui::pre_brennixLorimer_gui(wxWindow* parent, II_miscCoreAccess* module,
                                               II_miscNativeAccess* engine, const wxPoint& position)
    : qelMakerPanel(parent, module, engine, position, kLayout, EnableChange::BlanketOnly) {}
