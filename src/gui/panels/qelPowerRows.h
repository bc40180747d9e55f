#pragma once

// The power-amp panels' tables, in refresh order; none has an enabling step.

#include "gui/panels/qelPanelBinding.h"

namespace qelPower {

using B = qelPanelBinding;

inline constexpr qelPanelBinding kGenericRows[] = {B::knob("IDS_DRIVE", 23), B::knob("IDS_OUTPUT_ADJUST", 248)};
// The Tarn and Duskan power amps.
inline constexpr qelPanelBinding kStageRows[] = {B::knob("IDS_RESONANCE", 261), B::knob("IDS_PRESENCE", 247),
                                                 B::knob("IDS_OUTPUT_ADJUST", 248)};
inline constexpr qelPanelBinding kOutputRows[] = {B::knob("IDS_OUTPUT_ADJUST", 248)};

}  // namespace qelPower
