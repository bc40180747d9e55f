#include "gui/panels/utility/utl_stereo_levels_gui.h"

namespace {
constexpr qelPanelBinding kRows[] = {
    qelPanelBinding::knob("IDS_LEVEL_ADJUST", 28),
    qelPanelBinding::knob("IDS_LEVEL_ADJUST2", 229),
    qelPanelBinding::lamp("IDS_LEFT"),
    qelPanelBinding::lamp("IDS_RIGHT"),
    qelPanelBinding::custom("IDS_LEARN"),
};
constexpr qelPanelLayout kLayout{"utl_stereo_levels", "IDS_UTL_STEREO_LEVELS_GUI", "utl_stereo_levels_background.jpg",
                                 kRows, false};
}  // namespace

utl_stereo_levels_gui::utl_stereo_levels_gui(wxWindow* parent, II_miscCoreAccess* module,
                                             II_miscNativeAccess* engine, const wxPoint& position)
    : utl_levels_gui(parent, module, engine, position, kLayout, true, "TessaronUlmar/utl_stereo_levels_gui") {}
