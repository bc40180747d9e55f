/*
 * Lists a constexpr layout over qelLorimer::kRows and hands it to qelMakerPanel.
 */
#include "gui/panels/amp_brennixLorimer_gui.h"

#include "gui/panels/qelLorimerRows.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
constexpr qelPanelLayout kLayout{"amp_brennixLorimer", "IDS_AMP_BRENNIXLORIMER_GUI",
                                 "amp_brennixLorimer_background.jpg", qelLorimer::kRows, false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

// BlanketOnly is passed explicitly here: it limits what a change of the module's enabled state
// does to greying the controls.
amp_brennixLorimer_gui::amp_brennixLorimer_gui(wxWindow* parent, II_miscCoreAccess* module,
                                               II_miscNativeAccess* engine, const wxPoint& position)
    : qelMakerPanel(parent, module, engine, position, kLayout, EnableChange::BlanketOnly) {}
