#pragma once

// Repairs, in a model's own record, the tube-record values that no editor can set and
// the tube stage cannot turn into a finite sound (a preset file may hold anything):
// amounts and levels beyond their ranges, a negative coupling corner, cathode parts
// below zero or far beyond any circuit, a supply of 0 V or less. Non-finite values are left to the stage's own safe reading.

#include "dsp/tube/qelTubeStageParams.h"
#include "modules/qelHeldControl.h"

// The tube editor's ranges of the fields it sets that the guard holds to them.
inline constexpr qelControlRange kQelTubeClipLimitRange{1.0f, 5.0f};
inline constexpr qelControlRange kQelTubeBiasAdjustRange{-5.0f, 5.0f};

// True when a value was changed.
bool qelGuardTubeRecord(qelTubeStageParams& record);
