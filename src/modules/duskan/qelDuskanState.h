#pragma once

// The Duskan model line's record: the amplifier, the power amp and the preamp keep
// this one block (2696 bytes, little-endian, floats in single precision in both
// engines), so a preset block of one loads into the others.

#include "convolver/qelcFFTConvolverSettings.h"
#include "dsp/tonestack/qelTonestackSettings.h"
#include "dsp/transformer/qelTransformerSettings.h"
#include "dsp/tube/qelTubeStageParams.h"
#include "modules/stages/qelDiodeGateSettings.h"
#include "modules/stages/qelPowerSupplySettings.h"
#include "modules/stages/qelSignalIOSettings.h"

#include <cstddef>
#include <cstdint>

// The tube records in signal order.
enum qelDuskanTube : int32_t {
  kDuskanV1A,
  kDuskanV1BNoCap,  // lead channel without gain boost, and the clean channel
  kDuskanV1BCap,    // lead channel with gain boost
  kDuskanV2A,
  kDuskanV2B,
  kDuskanV3A,
  kDuskanV3B,
  kDuskanOutput,
  kDuskanTubes
};

struct qelDuskanState {
  qelTubeStageParams tubes[kDuskanTubes];  // 0 .. 1439
  int32_t cleanChannel;                    // switch: clean channel, else lead
  qelTonestackSettings cleanTonestack;
  int32_t bright;                          // switch, clean channel
  float cleanGain;                         // 0..10
  qelTonestackSettings leadTonestack;
  float leadGain;                          // 0..10
  float leadVolume;                        // 0..10
  int32_t gainBoost;                       // switch, lead channel
  int32_t volumeBoost;                     // switch, lead channel
  float presence;                          // 0..10
  float resonance;                         // 0..10
  qelPowerSupplySettings powerSupply;
  float nfbCoefficient;  // feedback relative to the design value; negative inverts it
  float nfbDepth;        // depth term of the feedback factor
  float outputLevel;     // dB, -32..32
  qelTransformerSettings transformer;
  uint8_t reserved1888[52];
  qelDiodeGateSettings diodeGate;
  qelSignalIOSettings signalIO;
  qelcFFTConvolverSettings reverb;  // the mix holds the reverb amount / 10
  uint8_t reserved2568[128];
};

static_assert(sizeof(qelDuskanState) == 2696);
static_assert(offsetof(qelDuskanState, tubes) + kDuskanV1BNoCap * sizeof(qelTubeStageParams) == 180);
static_assert(offsetof(qelDuskanState, tubes) + kDuskanOutput * sizeof(qelTubeStageParams) == 1260);
static_assert(offsetof(qelDuskanState, cleanChannel) == 1440);
static_assert(offsetof(qelDuskanState, cleanTonestack) == 1444);
static_assert(offsetof(qelDuskanState, bright) == 1592);
static_assert(offsetof(qelDuskanState, cleanGain) == 1596);
static_assert(offsetof(qelDuskanState, leadTonestack) == 1600);
static_assert(offsetof(qelDuskanState, leadGain) == 1748);
static_assert(offsetof(qelDuskanState, leadVolume) == 1752);
static_assert(offsetof(qelDuskanState, gainBoost) == 1756);
static_assert(offsetof(qelDuskanState, volumeBoost) == 1760);
static_assert(offsetof(qelDuskanState, presence) == 1764);
static_assert(offsetof(qelDuskanState, resonance) == 1768);
static_assert(offsetof(qelDuskanState, powerSupply) == 1772);
static_assert(offsetof(qelDuskanState, nfbCoefficient) == 1852);
static_assert(offsetof(qelDuskanState, nfbDepth) == 1856);
static_assert(offsetof(qelDuskanState, outputLevel) == 1860);
static_assert(offsetof(qelDuskanState, transformer) == 1864);
static_assert(offsetof(qelDuskanState, reserved1888) == 1888);
static_assert(offsetof(qelDuskanState, diodeGate) == 1940);
static_assert(offsetof(qelDuskanState, signalIO) == 1988);
static_assert(offsetof(qelDuskanState, reverb) == 2232);
static_assert(offsetof(qelDuskanState, reserved2568) == 2568);
