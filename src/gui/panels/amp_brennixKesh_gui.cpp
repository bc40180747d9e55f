/*
 * Describes the panel as a constexpr layout over the rows of qelKesh::kAmpRows, lists it during
 * static initialization and gives the same layout to qelMakerPanel, which does the rest.
 */
#include "gui/panels/amp_brennixKesh_gui.h"

#include "gui/panels/qelKeshRows.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
constexpr qelPanelLayout kLayout{"amp_brennixKesh", "IDS_AMP_BRENNIXKESH_GUI", "amp_brennixKesh_background.jpg",
                                 qelKesh::kAmpRows, true};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

amp_brennixKesh_gui::amp_brennixKesh_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                         const wxPoint& position)
    : qelMakerPanel(parent, module, engine, position, kLayout) {}
