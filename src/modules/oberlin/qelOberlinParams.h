#pragma once

// The Oberlin amplifier's record (2696 bytes, little-endian, floats in single precision
// in both engines), stored whole in presets and module parameter files.

#include "dsp/tonestack/qelTonestackSettings.h"
#include "dsp/transformer/qelTransformerSettings.h"
#include "dsp/tube/qelTubeStageParams.h"
#include "modules/stages/qelDiodeGateSettings.h"
#include "modules/stages/qelPowerSupplySettings.h"
#include "modules/stages/qelSignalIOSettings.h"
#include "modules/stages/qelThreeChannelTubes.h"

#include <cstddef>
#include <cstdint>

struct qelOberlinParams {
  int32_t reservedSwitch;  // written by the defaults, read by nothing
  qelTubeStageParams tubes[kThreeChannelTubes];
  qelTonestackSettings tonestackClean;
  qelTonestackSettings tonestackCrunch;
  qelTonestackSettings tonestackLead;
  float cleanGain;     // 0..10
  float crunchGain;    // 0..10
  float leadGain;      // 0..10
  float leadVolume;    // 0..10
  float crunchVolume;  // 0..10
  float powerAmpDrive; // 0..10
  float spareKnob1;    // written by the defaults, read by nothing
  float spareKnob2;
  qelPowerSupplySettings powerSupply;
  float nfbAmount;     // negative: inverted feedback
  float outputLevel;   // dB, -32..32
  qelTransformerSettings transformer;
  uint8_t transformerTail[52];
  int32_t leadOn;      // channel switch words
  int32_t crunchOn;
  int32_t cleanOn;
  qelDiodeGateSettings diodeGate;
  qelSignalIOSettings signalIO;
  uint8_t reserved[128];
};

static_assert(sizeof(qelOberlinParams) == 2696);
static_assert(offsetof(qelOberlinParams, tubes) == 4);
static_assert(offsetof(qelOberlinParams, tubes) + kTubeV1B * sizeof(qelTubeStageParams) == 184);
static_assert(offsetof(qelOberlinParams, tubes) + kTubeOutput * sizeof(qelTubeStageParams) == 1444);
static_assert(offsetof(qelOberlinParams, tonestackClean) == 1624);
static_assert(offsetof(qelOberlinParams, tonestackCrunch) == 1772);
static_assert(offsetof(qelOberlinParams, tonestackLead) == 1920);
static_assert(offsetof(qelOberlinParams, cleanGain) == 2068);
static_assert(offsetof(qelOberlinParams, crunchGain) == 2072);
static_assert(offsetof(qelOberlinParams, leadGain) == 2076);
static_assert(offsetof(qelOberlinParams, leadVolume) == 2080);
static_assert(offsetof(qelOberlinParams, crunchVolume) == 2084);
static_assert(offsetof(qelOberlinParams, powerAmpDrive) == 2088);
static_assert(offsetof(qelOberlinParams, spareKnob1) == 2092);
static_assert(offsetof(qelOberlinParams, spareKnob2) == 2096);
static_assert(offsetof(qelOberlinParams, powerSupply) == 2100);
static_assert(offsetof(qelOberlinParams, nfbAmount) == 2180);
static_assert(offsetof(qelOberlinParams, outputLevel) == 2184);
static_assert(offsetof(qelOberlinParams, transformer) == 2188);
static_assert(offsetof(qelOberlinParams, leadOn) == 2264);
static_assert(offsetof(qelOberlinParams, crunchOn) == 2268);
static_assert(offsetof(qelOberlinParams, cleanOn) == 2272);
static_assert(offsetof(qelOberlinParams, diodeGate) == 2276);
static_assert(offsetof(qelOberlinParams, signalIO) == 2324);
static_assert(offsetof(qelOberlinParams, reserved) == 2568);
