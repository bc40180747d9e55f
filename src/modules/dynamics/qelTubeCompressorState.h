#pragma once

// The tube compressor's stored block: the detector's settings, the two tube-stage
// records, the output transformer, saturation, bass cut and output level.

#include "dsp/transformer/qelTransformerSettings.h"
#include "dsp/tube/qelTubeStageParams.h"

#include <cstddef>
#include <cstdint>

struct qelTubeCompressorState {
  float attack;       // ms
  float release;      // ms
  float threshold;    // dB
  float compression;  // ratio r of r:1
  qelTubeStageParams inputStage;
  qelTubeStageParams outputStage;
  qelTransformerSettings transformer;
  uint8_t reserved1[52];
  float saturation;     // 0..10
  int32_t bassCut;      // 2006: the detector's high-pass sits at 200 Hz, else 10 Hz
  float outputLevel;    // dB
  uint8_t reserved2[128];
};
static_assert(sizeof(qelTubeCompressorState) == 592);
static_assert(offsetof(qelTubeCompressorState, inputStage) == 16);
static_assert(offsetof(qelTubeCompressorState, outputStage) == 196);
static_assert(offsetof(qelTubeCompressorState, transformer) == 376);
static_assert(offsetof(qelTubeCompressorState, saturation) == 452);
static_assert(offsetof(qelTubeCompressorState, bassCut) == 456);
static_assert(offsetof(qelTubeCompressorState, outputLevel) == 460);
static_assert(offsetof(qelTubeCompressorState, reserved2) == 464);
