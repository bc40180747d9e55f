#pragma once

// The Tarn model line's record: the amplifier, the preamp and the power amp keep this
// one block (2704 bytes, little-endian, floats in single precision in both engines),
// so a preset block of one loads into the others.

#include "dsp/tonestack/qelTonestackSettings.h"
#include "dsp/transformer/qelTransformerSettings.h"
#include "dsp/tube/qelTubeStageParams.h"
#include "modules/stages/qelPowerSupplySettings.h"
#include "modules/stages/qelSignalIOSettings.h"

#include <cstddef>
#include <cstdint>

struct amp_brennixTarnState {
  int32_t iLowInput;                  // switch: the input is halved
  qelTubeStageParams tubeV1A;
  qelTubeStageParams tubeV1BSmall;    // second triode of the lead channel
  qelTubeStageParams tubeV1BLarge;    // second triode of the rhythm channel
  float fLeadGain;                    // 0..10
  float fRhythmGain;                  // 0..10
  qelTubeStageParams tubeV2A;
  qelTubeStageParams tubeV2B;
  qelTubeStageParams tubeV5B;
  qelTubeStageParams tubeV5A;
  qelTubeStageParams tubeV3A;         // after the tone stack
  qelTubeStageParams tubeLtpPositive;
  qelTubeStageParams tubeLtpNegative;
  qelTubeStageParams tubeOutput;
  qelTonestackSettings tonestack;     // fReserved2 holds the selected channel's post value
  float fLeadPost;                    // 0..10
  float fRhythmPost;                  // 0..10
  float fPresence;                    // 0..10
  float fResonance;                   // 0..10
  qelPowerSupplySettings powerSupply; // with the 52 bytes the supply copies along
  float fNfbCoefficient;              // negative: inverted feedback
  float fOutputAdjust;                // dB, -32..32
  qelTransformerSettings transformer;
  uint8_t reserved2268[52];
  int32_t iRhythmChannel;             // switch: rhythm channel, else lead
  int32_t iBright;                    // switch, rhythm channel
  int32_t iCrunch;                    // switch, rhythm channel
  qelSignalIOSettings signalIO;
  uint8_t reserved2576[128];
};

static_assert(sizeof(amp_brennixTarnState) == 2704);
static_assert(offsetof(amp_brennixTarnState, tubeV1A) == 4);
static_assert(offsetof(amp_brennixTarnState, tubeV1BSmall) == 184);
static_assert(offsetof(amp_brennixTarnState, tubeV1BLarge) == 364);
static_assert(offsetof(amp_brennixTarnState, fLeadGain) == 544);
static_assert(offsetof(amp_brennixTarnState, fRhythmGain) == 548);
static_assert(offsetof(amp_brennixTarnState, tubeV2A) == 552);
static_assert(offsetof(amp_brennixTarnState, tubeV2B) == 732);
static_assert(offsetof(amp_brennixTarnState, tubeV5B) == 912);
static_assert(offsetof(amp_brennixTarnState, tubeV5A) == 1092);
static_assert(offsetof(amp_brennixTarnState, tubeV3A) == 1272);
static_assert(offsetof(amp_brennixTarnState, tubeLtpPositive) == 1452);
static_assert(offsetof(amp_brennixTarnState, tubeLtpNegative) == 1632);
static_assert(offsetof(amp_brennixTarnState, tubeOutput) == 1812);
static_assert(offsetof(amp_brennixTarnState, tonestack) == 1992);
static_assert(offsetof(amp_brennixTarnState, fLeadPost) == 2140);
static_assert(offsetof(amp_brennixTarnState, fRhythmPost) == 2144);
static_assert(offsetof(amp_brennixTarnState, fPresence) == 2148);
static_assert(offsetof(amp_brennixTarnState, fResonance) == 2152);
static_assert(offsetof(amp_brennixTarnState, powerSupply) == 2156);
static_assert(offsetof(amp_brennixTarnState, fNfbCoefficient) == 2236);
static_assert(offsetof(amp_brennixTarnState, fOutputAdjust) == 2240);
static_assert(offsetof(amp_brennixTarnState, transformer) == 2244);
static_assert(offsetof(amp_brennixTarnState, reserved2268) == 2268);
static_assert(offsetof(amp_brennixTarnState, iRhythmChannel) == 2320);
static_assert(offsetof(amp_brennixTarnState, iBright) == 2324);
static_assert(offsetof(amp_brennixTarnState, iCrunch) == 2328);
static_assert(offsetof(amp_brennixTarnState, signalIO) == 2332);
static_assert(offsetof(amp_brennixTarnState, reserved2576) == 2576);
