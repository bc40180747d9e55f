#pragma once

// The stored record of the single tube stage module: input level, the stage's whole
// description, output level, and 64 bytes kept for later.

#include "dsp/tube/qelTubeStageParams.h"

#include <cstddef>
#include <cstdint>

struct qelTubeModuleState {
  float fInputAdjust;               // dB (kInputLevel)
  qelTubeStageParams tubeParams;    // every parameter of the stage
  float fOutputAdjust;              // dB (kOutputLevel)
  uint8_t reserved[64];
};
static_assert(sizeof(qelTubeModuleState) == 252);
static_assert(offsetof(qelTubeModuleState, tubeParams) == 4);
static_assert(offsetof(qelTubeModuleState, fOutputAdjust) == 184);
static_assert(offsetof(qelTubeModuleState, reserved) == 188);
