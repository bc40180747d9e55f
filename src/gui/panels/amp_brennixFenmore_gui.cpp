/*
 * Joins shared amp rows with this panel's own into one table, lists the layout and passes it to
 * qelMakerPanel. reflectIndicators sets the lamp and the channel label from a single reading of
 * kTypeA, so the two cannot disagree.
 */
#include "gui/panels/amp_brennixFenmore_gui.h"

#include "engine/qelParamCodes.h"
#include "gui/controls/statics/qelStaticBitmap.h"
#include "gui/controls/statics/qelStaticText.h"
#include "gui/panels/qelAmpRows.h"
#include "gui/panels/qelTarnPanel.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
namespace pc = qelParamCode;

using B = qelPanelBinding;

// Joined at compile time, because kLayout below is constexpr and needs its rows as a constant
// expression. The caption rows test the same kTypeA flag that reflectIndicators reads.
constexpr auto kRows = qelRowsJoin(
    qelAmpRows::kRhythmSwitches,
    std::array{B::knob("IDS_PRE", pc::kGain1).active(), B::knob("IDS_POST", pc::kPowerDrive).active()},
    qelAmpRows::kTone, qelAmpRows::kStage,
    std::array{B::lamp("IDS_LED_CHANNEL").active(), B::label("IDS_SAY_CHANNEL"),
               // The switches' captions grey with them.
               B::label("IDS_LABEL_CRUNCH").enabledWhen(pc::kTypeA, true),
               B::label("IDS_LABEL_BRIGHT").enabledWhen(pc::kTypeA, true)});

constexpr qelPanelLayout kLayout{"amp_brennixFenmore", "IDS_AMP_BRENNIXFENMORE_GUI",
                                 "amp_brennixFenmore_background.jpg", kRows, true};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);

}  // namespace

amp_brennixFenmore_gui::amp_brennixFenmore_gui(wxWindow* parent, II_miscCoreAccess* module,
                                               II_miscNativeAccess* engine, const wxPoint& position)
    : qelMakerPanel(parent, module, engine, position, kLayout) {}

void amp_brennixFenmore_gui::reflectIndicators() {
  const bool rhythm = readInRefresh(pc::kTypeA);
  m_lamps.show(memberAs<qelStaticBitmap>("IDS_LED_CHANNEL"), rhythm ? qelTarnPanel::kGreenOn : qelTarnPanel::kRedOn);
  // A skin may lack this text control; the lamp has been set by then either way.
  if (auto* label = memberAs<qelStaticText>("IDS_SAY_CHANNEL")) label->setLabel(rhythm ? "RHYTHM" : "LEAD");
}
