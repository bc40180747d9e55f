/*
 * Adapts the shared Tarn amp rows and lists the resulting layout, leaving the panel's behaviour to
 * qelTarnPanel.
 */
#include "gui/panels/amp_brennixTarn_gui.h"

#include "framework/qelScopeLogger.h"
#include "gui/panels/qelTarnRows.h"
#include "gui/panels/qelPanelLayouts.h"

#include <algorithm>

namespace {

// Works on a copy, so the shared table stays unchanged for its other users. The string_view
// comparison matches the id's text, not its pointer.
constexpr auto kRows = [] {
  auto rows = qelTarn::kAmpRows;
  for (auto& row : rows) {
    if (std::string_view(row.xrcId) == "IDS_MID") row = row.scoped("amp_brennixTarn_gui::OnKnobMid");
  }
  return rows;
}();

constexpr qelPanelLayout kLayout{"amp_brennixTarn", "IDS_AMP_BRENNIXTARN_GUI", "amp_brennixTarn_background.jpg", kRows,
                                 true};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);

}  // namespace

amp_brennixTarn_gui::amp_brennixTarn_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                         const wxPoint& position)
    : qelTarnPanel(parent, module, engine, position, kLayout) {}

// The scope object lives until the method returns, so it spans the whole base refresh.
void amp_brennixTarn_gui::OnReflectPresetOnGUI() {
  QEL_SCOPE("amp_brennixTarn_gui::OnReflectPresetOnGUI");
  qelTarnPanel::OnReflectPresetOnGUI();
}
