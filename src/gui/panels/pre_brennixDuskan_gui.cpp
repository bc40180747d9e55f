/*
 * Sets up the Duskan preamp from qelDuskan::kPreRows and its own skin names, passing no
 * EnableChange, so qelMakerPanel's default applies.
 */
#include "gui/panels/pre_brennixDuskan_gui.h"

#include "gui/panels/qelDuskanRows.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
constexpr qelPanelLayout kLayout{"pre_brennixDuskan", "IDS_PRE_BRENNIXDUSKAN_GUI", "pre_brennixDuskan_background.jpg",
                                 qelDuskan::kPreRows, true};
// The call runs during static initialisation, when the constexpr kLayout is already complete.
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

pre_brennixDuskan_gui::pre_brennixDuskan_gui(wxWindow* parent, II_miscCoreAccess* module,
                                             II_miscNativeAccess* engine, const wxPoint& position)
    : qelMakerPanel(parent, module, engine, position, kLayout) {}
