#pragma once

// The binding table the Lorimer amp and preamp share, in refresh order: boost and
// channel, the seven scaled dials, the unscaled output. No enabling step.

#include "gui/panels/qelLorimerScale.h"
#include "gui/panels/qelPanelBinding.h"

namespace qelLorimer {

using B = qelPanelBinding;
using namespace qelLorimerScale;

inline constexpr qelPanelBinding kRows[] = {
    B::toggle("IDS_BOOST", 180),
    B::toggle("IDS_GAIN_CHANNEL", 4, qelSwitchSense::Inverted),
    B::knob("IDS_NORMAL", 106).converted(dialToParameter, parameterToDial),
    B::knob("IDS_PRE", 107).converted(dialToParameter, parameterToDial),
    B::knob("IDS_POST", 250).converted(dialToParameter, parameterToDial),
    B::knob("IDS_REVERB", 162).converted(reverbDialToParameter, reverbParameterToDial),
    B::knob("IDS_BASS", 244).converted(dialToParameter, parameterToDial),
    B::knob("IDS_MID", 245).converted(dialToParameter, parameterToDial),
    B::knob("IDS_TREBLE", 246).converted(dialToParameter, parameterToDial),
    B::knob("IDS_OUTPUT_ADJUST", 248),
};

}  // namespace qelLorimer
