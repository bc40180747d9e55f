#pragma once

// The Tarn amp's binding table, in refresh order; the preamp's is the same without
// resonance and presence.

#include "engine/qelParamCodes.h"
#include "gui/panels/qelAmpRows.h"

namespace qelTarn {

namespace pc = qelParamCode;

using B = qelPanelBinding;

inline constexpr auto kAmpRows = qelRowsJoin(
    std::array{B::toggle("IDS_HIGH_INPUT", pc::kClean, qelSwitchSense::Inverted).reflecting().active()},
    qelAmpRows::kRhythmSwitches,
    std::array{B::knob("IDS_LEAD_GAIN", pc::kGain1).active(), B::knob("IDS_LEAD_POST", pc::kPowerDrive).active(),
               B::knob("IDS_RYTHM_GAIN", pc::kGain2).active(), B::knob("IDS_RYTHM_POST", pc::kPowerDrive2).active()},
    qelAmpRows::kTone, qelAmpRows::kStage, std::array{B::lamp("IDS_LED_RYTHM").active(), B::lamp("IDS_LED_LEAD").active()});

inline constexpr auto kPreRows = qelRowsWithout<14>(kAmpRows, {"IDS_RESONANCE", "IDS_PRESENCE"});

}  // namespace qelTarn
