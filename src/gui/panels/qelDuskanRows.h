#pragma once

// The Duskan amp's binding table, in refresh order; the preamp's is the same without
// resonance and presence. The Clean switch on is the clean channel; the pressed channel
// button stands for the lead channel. The first gain and the tone controls are kept per
// channel by the module, so the channel button re-reads everything.

#include "engine/qelParamCodes.h"
#include "gui/panels/qelPanelBinding.h"

namespace qelDuskan {

namespace pc = qelParamCode;

using B = qelPanelBinding;

inline constexpr qelPanelBinding kAmpRows[] = {
    B::toggle("IDS_CHANNEL", pc::kClean, qelSwitchSense::Inverted).quiet().reflecting(),
    B::toggle("IDS_BRIGHT", pc::kFeature1).quiet().enabledWhen(pc::kClean, true),
    B::toggle("IDS_VOLUME_BOOST", pc::kFeature2).quiet().enabledWhen(pc::kClean, false),
    B::toggle("IDS_GAIN_BOOST", pc::kFeature3).quiet().enabledWhen(pc::kClean, false),
    B::knob("IDS_FIRST_GAIN", pc::kGain1),
    B::knob("IDS_SECOND_GAIN", pc::kGain2).enabledWhen(pc::kClean, false),
    B::knob("IDS_BASS", pc::kAmpBass).active(),
    B::knob("IDS_MID", pc::kAmpMid).active(),
    B::knob("IDS_TREBLE", pc::kAmpTreble).active(),
    B::knob("IDS_RESONANCE", pc::kAmpResonance),
    B::knob("IDS_PRESENCE", pc::kAmpPresence),
    B::knob("IDS_OUTPUT_ADJUST", pc::kPowerOutput).active(),
    B::knob("IDS_REVERB", pc::kReverbAmount),
};

inline constexpr auto kPreRows = qelRowsWithout<11>(kAmpRows, {"IDS_RESONANCE", "IDS_PRESENCE"});

}  // namespace qelDuskan
