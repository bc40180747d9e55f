#pragma once

// The Duskan amp's binding table, in refresh order; the preamp's is the same without
// resonance and presence. Bool 4 true is the clean channel; the pressed channel button
// stands for the lead channel. The first gain and the tone controls are kept per
// channel by the module, so the channel button re-reads everything.

#include "gui/panels/qelPanelBinding.h"

namespace qelDuskan {

using B = qelPanelBinding;

inline constexpr qelPanelBinding kAmpRows[] = {
    B::toggle("IDS_CHANNEL", 4, qelSwitchSense::Inverted).quiet().reflecting(),
    B::toggle("IDS_BRIGHT", 19).quiet().enabledWhen(4, true),
    B::toggle("IDS_VOLUME_BOOST", 20).quiet().enabledWhen(4, false),
    B::toggle("IDS_GAIN_BOOST", 21).quiet().enabledWhen(4, false),
    B::knob("IDS_FIRST_GAIN", 106),
    B::knob("IDS_SECOND_GAIN", 107).enabledWhen(4, false),
    B::knob("IDS_BASS", 244).active(),
    B::knob("IDS_MID", 245).active(),
    B::knob("IDS_TREBLE", 246).active(),
    B::knob("IDS_RESONANCE", 261),
    B::knob("IDS_PRESENCE", 247),
    B::knob("IDS_OUTPUT_ADJUST", 248).active(),
    B::knob("IDS_REVERB", 162),
};

inline constexpr auto kPreRows = qelRowsWithout<11>(kAmpRows, {"IDS_RESONANCE", "IDS_PRESENCE"});

}  // namespace qelDuskan
