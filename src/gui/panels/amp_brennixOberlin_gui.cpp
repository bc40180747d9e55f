#include "gui/panels/amp_brennixOberlin_gui.h"

#include "gui/controls/filmstrip/qelFilmStripControl.h"

namespace {

using B = qelPanelBinding;

// Selector positions 0, 1, 2: clean, crunch, ultra.
constexpr int32_t kChannelCodes[] = {182, 181, 180};

constexpr qelPanelBinding kRows[] = {
    B::selector("IDS_CHANNEL", kChannelCodes, 3).active(),
    B::knob("IDS_FIRST_GAIN", 106).active(),
    B::knob("IDS_SECOND_GAIN", 107).enabledWhen(182, false),
    B::knob("IDS_MASTER", 23).active(),
    B::knob("IDS_BASS", 244).active(),
    B::knob("IDS_MID", 245).active(),
    B::knob("IDS_TREBLE", 246).active(),
    B::knob("IDS_OUTPUT_ADJUST", 248).active(),
    B::select("IDC_SELECT_ULTRA", 180).reflecting(),
    B::select("IDC_SELECT_CRUNCH", 181).reflecting(),
    B::select("IDC_SELECT_CLEAN", 182).reflecting(),
};

// The one panel whose layout is not named after its type.
constexpr qelPanelLayout kLayout{"amp_brennixOberlin", "IDS_AMP_BRENNIXOBR_GUI", "amp_brennixOberlin_background.jpg",
                                 kRows, true};

void relabel(qelFilmStripControl* knob, const char* text) {
  if (knob != nullptr) knob->setLabel(text);
}

}  // namespace

amp_brennixOberlin_gui::amp_brennixOberlin_gui(wxWindow* parent, II_miscCoreAccess* module,
                                               II_miscNativeAccess* engine, const wxPoint& position)
    : qelMakerPanel(parent, module, engine, position, kLayout) {}

void amp_brennixOberlin_gui::reflectIndicators() {
  // A skin that makes the gains plain knobs has no label to rewrite: they stay as drawn.
  const bool clean = readInRefresh(182);
  relabel(memberAs<qelFilmStripControl>("IDS_FIRST_GAIN"), clean ? "VOLUME" : "GAIN");
  relabel(memberAs<qelFilmStripControl>("IDS_SECOND_GAIN"), clean ? "" : "VOLUME");
}
