/*
 * Assembles the rows from shared amp groups and this panel's own knobs, lists the layout and
 * passes it to qelMakerPanel. reflectIndicators then rewrites the captions of the two gain knobs
 * from the clean-channel flag.
 */
#include "gui/panels/amp_brennixOberlin_gui.h"

#include "engine/qelParamCodes.h"
#include "gui/controls/filmstrip/qelFilmStripControl.h"
#include "gui/panels/qelAmpRows.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {

using B = qelPanelBinding;
namespace pc = qelParamCode;

// The second gain is enabled only while kThreeChannelClean is false, the same flag that blanks its
// caption below, so a greyed knob also has no name.
constexpr auto kRows = qelRowsJoin(
    std::array{B::selector("IDS_CHANNEL", qelAmpRows::kChannelCodes, 3).active(),
               B::knob("IDS_FIRST_GAIN", pc::kGain1).active(),
               B::knob("IDS_SECOND_GAIN", pc::kGain2).enabledWhen(pc::kThreeChannelClean, false),
               B::knob("IDS_MASTER", pc::kPowerDrive).active()},
    qelAmpRows::kTone, std::array{B::knob("IDS_OUTPUT_ADJUST", pc::kPowerOutput).active()}, qelAmpRows::kChannelKeys);

// The one panel whose layout is not named after its type.
constexpr qelPanelLayout kLayout{"amp_brennixOberlin", "IDS_AMP_BRENNIXOBR_GUI", "amp_brennixOberlin_background.jpg",
                                 kRows, true};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);

// Accepts null, which is what the lookup yields when the skin has no film strip control under that
// id.
void relabel(qelFilmStripControl* knob, const char* text) {
  if (knob != nullptr) knob->setLabel(text);
}

}  // namespace

amp_brennixOberlin_gui::amp_brennixOberlin_gui(wxWindow* parent, II_miscCoreAccess* module,
                                               II_miscNativeAccess* engine, const wxPoint& position)
    : qelMakerPanel(parent, module, engine, position, kLayout) {}

void amp_brennixOberlin_gui::reflectIndicators() {
  // A skin that makes the gains plain knobs has no label to rewrite: they stay as drawn.
  const bool clean = readInRefresh(pc::kThreeChannelClean);
  // Clean gives "VOLUME" and an empty caption; the other channels give "GAIN" and "VOLUME".
  relabel(memberAs<qelFilmStripControl>("IDS_FIRST_GAIN"), clean ? "VOLUME" : "GAIN");
  relabel(memberAs<qelFilmStripControl>("IDS_SECOND_GAIN"), clean ? "" : "VOLUME");
}
