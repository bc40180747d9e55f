/*
 * Describes the panel as a constexpr layout whose rows come from qelDuskan::kAmpRows, lists that
 * layout and hands it to qelMakerPanel.
 */
#include "gui/panels/amp_brennixDuskan_gui.h"

#include "gui/panels/qelDuskanRows.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
constexpr qelPanelLayout kLayout{"amp_brennixDuskan", "IDS_AMP_BRENNIXDUSKAN_GUI", "amp_brennixDuskan_background.jpg",
                                 qelDuskan::kAmpRows, true};
// Exists for the call in its initializer; nothing reads the value afterwards.
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

amp_brennixDuskan_gui::amp_brennixDuskan_gui(wxWindow* parent, II_miscCoreAccess* module,
                                             II_miscNativeAccess* engine, const wxPoint& position)
    : qelMakerPanel(parent, module, engine, position, kLayout) {}
