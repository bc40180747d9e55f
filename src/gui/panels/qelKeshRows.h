#pragma once

// The Kesh amp's binding table, in refresh order; the preamp's is the same without
// resonance and presence. The channel is one choice among ultra (180), crunch (181)
// and clean (182), made on a three-position selector or with three buttons; the fat
// switch (183) is a two-position value control kept per channel by the module. The
// lead, bright and crunch switches write the channel words directly and are not shown
// by the refresh; the high-input switch writes 4, which the model does not keep, so
// its read starts from false and the button shows pressed.

#include "gui/panels/qelPanelBinding.h"

namespace qelKesh {

using B = qelPanelBinding;

// Selector positions 0, 1, 2: clean, crunch, ultra.
inline constexpr int32_t kChannelCodes[] = {182, 181, 180};

inline constexpr qelPanelBinding kAmpRows[] = {
    B::toggle("IDS_HIGH_INPUT", 4, qelSwitchSense::Inverted).reflecting().startingAt(false).active(),
    B::toggle("IDS_LEAD_CHANNEL", 180, qelSwitchSense::Inverted).reflecting().notReflected().active(),
    B::toggle("IDS_BRIGHT", 181).quiet().reflecting().notReflected().active(),
    B::toggle("IDS_CRUNCH", 182).quiet().reflecting().notReflected().active(),
    B::selector("IDS_CHANNEL", kChannelCodes, 3).active(),
    B::positionSwitch("IDS_FAT_SWITCH", 183).quiet().enabledWhen(182, false),
    B::knob("IDS_FIRST_GAIN", 106).active(),
    B::knob("IDS_SECOND_GAIN", 107).enabledWhen(182, false),
    B::knob("IDS_MASTER", 23).active(),
    B::knob("IDS_BASS", 244).active(),
    B::knob("IDS_MID", 245).active(),
    B::knob("IDS_TREBLE", 246).active(),
    B::knob("IDS_RESONANCE", 261).active(),
    B::knob("IDS_PRESENCE", 247).active(),
    B::knob("IDS_OUTPUT_ADJUST", 248).active(),
    B::knob("IDS_NOISE_GATE", 205).enabledWhen(182, false),
    B::lamp("IDS_LED_RYTHM").active(),
    B::lamp("IDS_LED_LEAD").active(),
    B::select("IDC_SELECT_ULTRA", 180).reflecting(),
    B::select("IDC_SELECT_CRUNCH", 181).reflecting(),
    B::select("IDC_SELECT_CLEAN", 182).reflecting(),
};

inline constexpr auto kPreRows = qelRowsWithout<19>(kAmpRows, {"IDS_RESONANCE", "IDS_PRESENCE"});

}  // namespace qelKesh
