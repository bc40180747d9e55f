#include "gui/panels/amp_brennixFenmore_gui.h"

#include "gui/controls/statics/qelStaticBitmap.h"
#include "gui/controls/statics/qelStaticText.h"
#include "gui/panels/qelTarnPanel.h"

namespace {

using B = qelPanelBinding;

constexpr qelPanelBinding kRows[] = {
    B::toggle("IDS_BRIGHT", 181).quiet().reflecting().enabledWhen(180, true),
    B::toggle("IDS_CRUNCH", 182).quiet().reflecting().enabledWhen(180, true),
    B::toggle("IDS_LEAD_CHANNEL", 180, qelSwitchSense::Inverted).reflecting().active(),
    B::knob("IDS_PRE", 106).active(),
    B::knob("IDS_POST", 23).active(),
    B::knob("IDS_BASS", 244).active(),
    B::knob("IDS_MID", 245).active(),
    B::knob("IDS_TREBLE", 246).active(),
    B::knob("IDS_RESONANCE", 261).active(),
    B::knob("IDS_PRESENCE", 247).active(),
    B::knob("IDS_OUTPUT_ADJUST", 248).active(),
    B::lamp("IDS_LED_CHANNEL").active(),
    B::label("IDS_SAY_CHANNEL"),
    // The switches' captions grey with them.
    B::label("IDS_LABEL_CRUNCH").enabledWhen(180, true),
    B::label("IDS_LABEL_BRIGHT").enabledWhen(180, true),
};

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
