#pragma once

// The generic power amp's record (992 bytes, little-endian, floats in single precision
// in both engines).

#include "dsp/filter/qelFilterSettings.h"
#include "dsp/misc/qelSimpleCompressorSettings.h"
#include "dsp/transformer/qelTransformerSettings.h"
#include "dsp/tube/qelTubeStageParams.h"
#include "modules/stages/qelPowerSupplySettings.h"

#include <cstddef>
#include <cstdint>

struct power_01State {
  float fDrive;        // 0..10
  float fOutputLevel;  // dB, -32..32
  float fReserved8;    // written 0.0, not read
  float fReserved12;   // written 10.0, not read
  int32_t iReserved16; // written 0, not read
  uint8_t reserved20[68];
  qelTubeStageParams inputStage;
  qelTubeStageParams triodeStage;
  qelTubeStageParams outputStage;
  qelSimpleCompressorSettings compressor;
  uint8_t reserved640[32];
  qelPowerSupplySettings powerSupply;  // with the 52 bytes the supply copies along
  qelTransformerSettings transformer;
  uint8_t reserved776[52];
  qelFilterSettings character2;  // the last filter of the path
  uint8_t reserved848[16];
  qelFilterSettings character1;  // the filter after the output stage
  uint8_t reserved884[108];
};

static_assert(sizeof(power_01State) == 992);
static_assert(offsetof(power_01State, fOutputLevel) == 4);
static_assert(offsetof(power_01State, fReserved12) == 12);
static_assert(offsetof(power_01State, iReserved16) == 16);
static_assert(offsetof(power_01State, inputStage) == 88);
static_assert(offsetof(power_01State, triodeStage) == 268);
static_assert(offsetof(power_01State, outputStage) == 448);
static_assert(offsetof(power_01State, compressor) == 628);
static_assert(offsetof(power_01State, powerSupply) == 672);
static_assert(offsetof(power_01State, transformer) == 752);
static_assert(offsetof(power_01State, reserved776) == 776);
static_assert(offsetof(power_01State, character2) == 828);
static_assert(offsetof(power_01State, character1) == 864);
static_assert(offsetof(power_01State, reserved884) == 884);
