/*
 * Declares the rows of a stereo level panel as constant data and hands the resulting layout to the
 * level panel base class. The module, engine and position pass through unchanged, and no behaviour
 * is added here.
 */
#include "gui/panels/utility/utl_stereo_levels_gui.h"
#include "gui/panels/qelPanelLayouts.h"

#include "engine/qelParamCodes.h"

namespace {
namespace pc = qelParamCode;
constexpr qelPanelBinding kRows[] = {
    qelPanelBinding::knob("IDS_LEVEL_ADJUST", pc::kLevelAdjust),
    qelPanelBinding::knob("IDS_LEVEL_ADJUST2", pc::kLevelAdjustRight),
    qelPanelBinding::lamp("IDS_LEFT"),
    qelPanelBinding::lamp("IDS_RIGHT"),
    qelPanelBinding::custom("IDS_LEARN"),
};
constexpr qelPanelLayout kLayout{"utl_stereo_levels", "IDS_UTL_STEREO_LEVELS_GUI", "utl_stereo_levels_background.jpg",
                                 kRows, false};
// Exists for its initializer, which lists the layout during static initialization; kLayout is
// constexpr, so it is ready by then.
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

utl_stereo_levels_gui::utl_stereo_levels_gui(wxWindow* parent, II_miscCoreAccess* module,
                                             II_miscNativeAccess* engine, const wxPoint& position)
    : utl_levels_gui(parent, module, engine, position, kLayout, true, "TessaronUlmar/utl_stereo_levels_gui") {}
