#pragma once

// The Tarn amp's binding table, in refresh order; the preamp's is the same without
// resonance and presence.

#include "gui/panels/qelPanelBinding.h"

namespace qelTarn {

using B = qelPanelBinding;

inline constexpr qelPanelBinding kAmpRows[] = {
    B::toggle("IDS_HIGH_INPUT", 4, qelSwitchSense::Inverted).reflecting().active(),
    B::toggle("IDS_BRIGHT", 181).quiet().reflecting().enabledWhen(180, true),
    B::toggle("IDS_CRUNCH", 182).quiet().reflecting().enabledWhen(180, true),
    B::toggle("IDS_LEAD_CHANNEL", 180, qelSwitchSense::Inverted).reflecting().active(),
    B::knob("IDS_LEAD_GAIN", 106).active(),
    B::knob("IDS_LEAD_POST", 23).active(),
    B::knob("IDS_RYTHM_GAIN", 107).active(),
    B::knob("IDS_RYTHM_POST", 250).active(),
    B::knob("IDS_BASS", 244).active(),
    B::knob("IDS_MID", 245).active(),
    B::knob("IDS_TREBLE", 246).active(),
    B::knob("IDS_RESONANCE", 261).active(),
    B::knob("IDS_PRESENCE", 247).active(),
    B::knob("IDS_OUTPUT_ADJUST", 248).active(),
    B::lamp("IDS_LED_RYTHM").active(),
    B::lamp("IDS_LED_LEAD").active(),
};

inline constexpr auto kPreRows = qelRowsWithout<14>(kAmpRows, {"IDS_RESONANCE", "IDS_PRESENCE"});

}  // namespace qelTarn
