/*
 * Builds on qelTarnPanel, where the other three preamps use qelMakerPanel, and supplies just the
 * skin names and the rows of qelTarn::kPreRows.
 */
#include "gui/panels/pre_brennixTarn_gui.h"

#include "gui/panels/qelTarnRows.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
constexpr qelPanelLayout kLayout{"pre_brennixTarn", "IDS_PRE_BRENNIXTARN_GUI", "pre_brennixTarn_background.jpg",
                                 qelTarn::kPreRows, true};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

pre_brennixTarn_gui::pre_brennixTarn_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                         const wxPoint& position)
    : qelTarnPanel(parent, module, engine, position, kLayout) {}
