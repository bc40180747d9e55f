#include "gui/panels/amp_brennixFenmore_gui.h"

#include "gui/controls/statics/qelStaticBitmap.h"
#include "gui/controls/statics/qelStaticText.h"
#include "gui/panels/qelAmpRows.h"
#include "gui/panels/qelTarnPanel.h"

namespace {

using B = qelPanelBinding;

constexpr auto kRows = qelRowsJoin(
    qelAmpRows::kRhythmSwitches, std::array{B::knob("IDS_PRE", 106).active(), B::knob("IDS_POST", 23).active()},
    qelAmpRows::kTone, qelAmpRows::kStage,
    std::array{B::lamp("IDS_LED_CHANNEL").active(), B::label("IDS_SAY_CHANNEL"),
               // The switches' captions grey with them.
               B::label("IDS_LABEL_CRUNCH").enabledWhen(180, true), B::label("IDS_LABEL_BRIGHT").enabledWhen(180, true)});

constexpr qelPanelLayout kLayout{"amp_brennixFenmore", "IDS_AMP_BRENNIXFENMORE_GUI",
                                 "amp_brennixFenmore_background.jpg", kRows, true};

}  // namespace

amp_brennixFenmore_gui::amp_brennixFenmore_gui(wxWindow* parent, II_miscCoreAccess* module,
                                               II_miscNativeAccess* engine, const wxPoint& position)
    : qelMakerPanel(parent, module, engine, position, kLayout) {}

void amp_brennixFenmore_gui::reflectIndicators() {
  const bool rhythm = readInRefresh(180);
  m_lamps.show(memberAs<qelStaticBitmap>("IDS_LED_CHANNEL"), rhythm ? qelTarnPanel::kGreenOn : qelTarnPanel::kRedOn);
  if (auto* label = memberAs<qelStaticText>("IDS_SAY_CHANNEL")) label->setLabel(rhythm ? "RYTHM" : "LEAD");
}
