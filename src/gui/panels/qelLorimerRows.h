#pragma once

// The binding table the Lorimer amp and preamp share, in refresh order: boost and
// channel, the seven scaled dials, the unscaled output. No enabling step.

#include "engine/qelParamCodes.h"
#include "gui/panels/qelLorimerScale.h"
#include "gui/panels/qelPanelBinding.h"

namespace qelLorimer {

namespace pc = qelParamCode;

using B = qelPanelBinding;
using namespace qelLorimerScale;

inline constexpr qelPanelBinding kRows[] = {
    B::toggle("IDS_BOOST", pc::kTypeA),
    B::toggle("IDS_GAIN_CHANNEL", pc::kClean, qelSwitchSense::Inverted),
    B::knob("IDS_NORMAL", pc::kGain1).converted(dialToParameter, parameterToDial),
    B::knob("IDS_PRE", pc::kGain2).converted(dialToParameter, parameterToDial),
    B::knob("IDS_POST", pc::kPowerDrive2).converted(dialToParameter, parameterToDial),
    B::knob("IDS_REVERB", pc::kReverbAmount).converted(reverbDialToParameter, reverbParameterToDial),
    B::knob("IDS_BASS", pc::kAmpBass).converted(dialToParameter, parameterToDial),
    B::knob("IDS_MID", pc::kAmpMid).converted(dialToParameter, parameterToDial),
    B::knob("IDS_TREBLE", pc::kAmpTreble).converted(dialToParameter, parameterToDial),
    B::knob("IDS_OUTPUT_ADJUST", pc::kPowerOutput),
};

}  // namespace qelLorimer
