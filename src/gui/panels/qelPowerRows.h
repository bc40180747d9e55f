#pragma once

// The power-amp panels' tables, in refresh order; none has an enabling step.

#include "engine/qelParamCodes.h"
#include "gui/panels/qelPanelBinding.h"

namespace qelPower {

namespace pc = qelParamCode;

using B = qelPanelBinding;

inline constexpr qelPanelBinding kGenericRows[] = {B::knob("IDS_DRIVE", pc::kPowerDrive),
                                                   B::knob("IDS_OUTPUT_ADJUST", pc::kPowerOutput)};
// The Tarn and Duskan power amps.
inline constexpr qelPanelBinding kStageRows[] = {B::knob("IDS_RESONANCE", pc::kAmpResonance),
                                                 B::knob("IDS_PRESENCE", pc::kAmpPresence),
                                                 B::knob("IDS_OUTPUT_ADJUST", pc::kPowerOutput)};
inline constexpr qelPanelBinding kOutputRows[] = {B::knob("IDS_OUTPUT_ADJUST", pc::kPowerOutput)};

}  // namespace qelPower
