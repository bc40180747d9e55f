/*
 * Lays out one fixed-size settings block, from the tube stages and tone stacks to the channel
 * switches and the signal input and output. The struct gives the fields in storage order, and the
 * static_asserts after it pin the total size and the byte offsets. A moved, resized or inserted
 * field therefore stops the build instead of shifting the values of stored presets.
 */
#pragma once

// The Kesh line's record (2720 bytes, little-endian, floats in single precision in both
// engines): the amplifier and the preamp keep this one block, so a preset block of one
// loads into the other.

#include "dsp/tonestack/qelTonestackSettings.h"
#include "dsp/transformer/qelTransformerSettings.h"
#include "dsp/tube/qelTubeStageParams.h"
#include "modules/stages/qelDiodeGateSettings.h"
#include "modules/stages/qelHarmonicConvergerSettings.h"
#include "modules/stages/qelPowerSupplySettings.h"
#include "modules/stages/qelSignalIOSettings.h"
#include "modules/stages/qelThreeChannelTubes.h"

#include <cstddef>
#include <cstdint>

struct qelKeshParams {
  int32_t reservedSwitch;  // written by the defaults, read by nothing
  qelTubeStageParams tubes[kThreeChannelTubes];
  qelTonestackSettings tonestackClean;
  qelTonestackSettings tonestackCrunch;
  qelTonestackSettings tonestackUltra;
  float cleanGain;      // 0..10
  float crunchGain;     // 0..10
  float ultraGain;      // 0..10
  float crunchVolume;   // 0..10
  float ultraVolume;    // 0..10
  float powerAmpDrive;  // 0..10, the panel's master
  float presence;       // 0..10
  float resonance;      // 0..10
  qelPowerSupplySettings powerSupply;
  float nfbAmount;      // negative: inverted feedback
  float outputLevel;    // dB, -32..32
  qelTransformerSettings transformer;
  // Together with transformer this fills the 76 bytes from 2188 to 2264, so growing one means
  // shrinking the other.
  uint8_t transformerTail[52];
  int32_t ultraOn;      // channel switch words
  int32_t crunchOn;
  int32_t cleanOn;
  int32_t ultraFat;     // fat switch words
  int32_t crunchFat;
  qelHarmonicConvergerSettings harmonicConverger;  // stored only
  qelDiodeGateSettings noiseGate;                  // its third value is the Noise Control
  qelSignalIOSettings signalIO;
  // Fills the block from 2592 to 2720; a field added in front of it has to take its bytes from
  // here to keep the size.
  uint8_t reserved[128];
};

static_assert(sizeof(qelKeshParams) == 2720);
static_assert(offsetof(qelKeshParams, tubes) == 4);
// The output stage's record starts 1440 bytes into the array, and the tone stacks follow 180 bytes
// later at 1624, so a changed record size or tube order shows up here.
static_assert(offsetof(qelKeshParams, tubes) + kTubeOutput * sizeof(qelTubeStageParams) == 1444);
static_assert(offsetof(qelKeshParams, tonestackClean) == 1624);
static_assert(offsetof(qelKeshParams, tonestackCrunch) == 1772);
static_assert(offsetof(qelKeshParams, tonestackUltra) == 1920);
static_assert(offsetof(qelKeshParams, cleanGain) == 2068);
static_assert(offsetof(qelKeshParams, crunchGain) == 2072);
static_assert(offsetof(qelKeshParams, ultraGain) == 2076);
static_assert(offsetof(qelKeshParams, crunchVolume) == 2080);
static_assert(offsetof(qelKeshParams, ultraVolume) == 2084);
static_assert(offsetof(qelKeshParams, powerAmpDrive) == 2088);
static_assert(offsetof(qelKeshParams, presence) == 2092);
static_assert(offsetof(qelKeshParams, resonance) == 2096);
static_assert(offsetof(qelKeshParams, powerSupply) == 2100);
static_assert(offsetof(qelKeshParams, nfbAmount) == 2180);
static_assert(offsetof(qelKeshParams, outputLevel) == 2184);
static_assert(offsetof(qelKeshParams, transformer) == 2188);
static_assert(offsetof(qelKeshParams, ultraOn) == 2264);
static_assert(offsetof(qelKeshParams, crunchOn) == 2268);
static_assert(offsetof(qelKeshParams, cleanOn) == 2272);
static_assert(offsetof(qelKeshParams, ultraFat) == 2276);
static_assert(offsetof(qelKeshParams, crunchFat) == 2280);
static_assert(offsetof(qelKeshParams, harmonicConverger) == 2284);
static_assert(offsetof(qelKeshParams, noiseGate) == 2300);
// Adds the offset inside the gate's own settings (2300 + 8 = 2308), because a reordering in there
// would leave noiseGate itself in place.
static_assert(offsetof(qelKeshParams, noiseGate) + offsetof(qelDiodeGateSettings, noiseControl) == 2308);
static_assert(offsetof(qelKeshParams, signalIO) == 2348);
static_assert(offsetof(qelKeshParams, reserved) == 2592);
