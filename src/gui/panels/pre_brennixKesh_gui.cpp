/*
 * Hands the Kesh preamp's skin names and qelKesh::kPreRows to qelMakerPanel and, like the Duskan
 * preamp, leaves the EnableChange argument at its default.
 */
#include "gui/panels/pre_brennixKesh_gui.h"

#include "gui/panels/qelKeshRows.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
constexpr qelPanelLayout kLayout{"pre_brennixKesh", "IDS_PRE_BRENNIXKESH_GUI", "pre_brennixKesh_background.jpg",
                                 qelKesh::kPreRows, true};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

pre_brennixKesh_gui::pre_brennixKesh_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                         const wxPoint& position)
    : qelMakerPanel(parent, module, engine, position, kLayout) {}
