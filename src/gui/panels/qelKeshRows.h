#pragma once

// The Kesh amp's binding table, in refresh order; the preamp's is the same without
// resonance and presence. The channel is one choice among ultra, crunch and clean
// (the three-channel switches), made on a three-position selector or with three keys;
// the fat switch is a two-position value control kept per channel by the module. The
// lead, bright and crunch switches write the channel words directly and are not shown
// by the refresh; the high-input switch writes the Clean code, which the model does
// not keep, so its read starts from false and the button shows pressed.

#include "engine/qelParamCodes.h"
#include "gui/panels/qelAmpRows.h"

namespace qelKesh {

using B = qelPanelBinding;
namespace pc = qelParamCode;

inline constexpr auto kAmpRows = qelRowsJoin(
    std::array{
        B::toggle("IDS_HIGH_INPUT", pc::kClean, qelSwitchSense::Inverted).reflecting().startingAt(false).active(),
        B::toggle("IDS_LEAD_CHANNEL", pc::kThreeChannelDrive, qelSwitchSense::Inverted)
            .reflecting()
            .notReflected()
            .active(),
        B::toggle("IDS_BRIGHT", pc::kThreeChannelCrunch).quiet().reflecting().notReflected().active(),
        B::toggle("IDS_CRUNCH", pc::kThreeChannelClean).quiet().reflecting().notReflected().active(),
        B::selector("IDS_CHANNEL", qelAmpRows::kChannelCodes, 3).active(),
        B::positionSwitch("IDS_FAT_SWITCH", pc::kKeshFat).quiet().enabledWhen(pc::kThreeChannelClean, false),
        B::knob("IDS_FIRST_GAIN", pc::kGain1).active(),
        B::knob("IDS_SECOND_GAIN", pc::kGain2).enabledWhen(pc::kThreeChannelClean, false),
        B::knob("IDS_MASTER", pc::kPowerDrive).active()},
    qelAmpRows::kTone, qelAmpRows::kStage,
    std::array{B::knob("IDS_NOISE_GATE", pc::kNoiseControl).enabledWhen(pc::kThreeChannelClean, false),
               B::lamp("IDS_LED_RYTHM").active(), B::lamp("IDS_LED_LEAD").active()},
    qelAmpRows::kChannelKeys);

inline constexpr auto kPreRows = qelRowsWithout<19>(kAmpRows, {"IDS_RESONANCE", "IDS_PRESENCE"});

}  // namespace qelKesh
