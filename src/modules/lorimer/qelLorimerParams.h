#pragma once

// The Lorimer model line's record: the amplifier, the preamp and the power amp keep
// this one block (2300 bytes, little-endian, floats in single precision in both
// engines), so a preset block of one loads into the others.

#include "convolver/qelcFFTConvolverSettings.h"
#include "dsp/tonestack/qelTonestackSettings.h"
#include "dsp/transformer/qelTransformerSettings.h"
#include "dsp/tube/qelTubeStageParams.h"
#include "modules/qelHeldRecords.h"
#include "modules/stages/qelPowerSupplySettings.h"
#include "modules/stages/qelSignalIOSettings.h"

#include <cstddef>
#include <cstdint>

struct qelLorimerParams {
  int32_t cleanOn;   // switch: the normal channel, else the gain channel
  float cleanGain;   // normal-channel volume 0..10
  float preGain;     // gain-channel pre gain 0..10
  float postGain;    // gain-channel post gain 0..10
  qelTubeStageParams tubeV1A;
  qelTubeStageParams tubeV1B;
  int32_t boostOn;   // switch: the tone stack's boost
  qelTubeStageParams tubeV2A;
  qelTubeStageParams tubeV2B;
  qelTubeStageParams tubeV3A;
  qelTubeStageParams tubeV3B;
  qelTubeStageParams tubeOutput;
  qelTonestackSettings tonestack;
  qelPowerSupplySettings powerSupply;
  float nfbAmount;    // feedback relative to the design value
  float outputLevel;  // dB, -32..32
  qelTransformerSettings transformer;
  uint8_t reserved1540[52];
  qelcFFTConvolverSettings reverb;  // the mix holds the reverb amount / 10
  qelSignalIOSettings signalIO;
  uint8_t reserved2172[128];
};

// The stage records inside the record, held with the rows (qelHeldRecords.h): the preamp
// and the power amp keep the same record, so both describe it by this one table.
inline constexpr qelHeldRecord kQelLorimerStageRecords[] = {
    qelTubeRecordAt(offsetof(qelLorimerParams, tubeV1A)),
    qelTubeRecordAt(offsetof(qelLorimerParams, tubeV1B)),
    qelTubeRecordAt(offsetof(qelLorimerParams, tubeV2A)),
    qelTubeRecordAt(offsetof(qelLorimerParams, tubeV2B)),
    qelTubeRecordAt(offsetof(qelLorimerParams, tubeV3A)),
    qelTubeRecordAt(offsetof(qelLorimerParams, tubeV3B)),
    qelTubeRecordAt(offsetof(qelLorimerParams, tubeOutput)),
    qelSignalIOFilterRecordsAt(offsetof(qelLorimerParams, signalIO)),
};

static_assert(sizeof(qelLorimerParams) == 2300);
static_assert(offsetof(qelLorimerParams, cleanGain) == 4);
static_assert(offsetof(qelLorimerParams, postGain) == 12);
static_assert(offsetof(qelLorimerParams, tubeV1A) == 16);
static_assert(offsetof(qelLorimerParams, tubeV1B) == 196);
static_assert(offsetof(qelLorimerParams, boostOn) == 376);
static_assert(offsetof(qelLorimerParams, tubeV2A) == 380);
static_assert(offsetof(qelLorimerParams, tubeV2B) == 560);
static_assert(offsetof(qelLorimerParams, tubeV3A) == 740);
static_assert(offsetof(qelLorimerParams, tubeV3B) == 920);
static_assert(offsetof(qelLorimerParams, tubeOutput) == 1100);
static_assert(offsetof(qelLorimerParams, tonestack) == 1280);
static_assert(offsetof(qelLorimerParams, powerSupply) == 1428);
static_assert(offsetof(qelLorimerParams, nfbAmount) == 1508);
static_assert(offsetof(qelLorimerParams, outputLevel) == 1512);
static_assert(offsetof(qelLorimerParams, transformer) == 1516);
static_assert(offsetof(qelLorimerParams, reverb) == 1592);
static_assert(offsetof(qelLorimerParams, signalIO) == 1928);
static_assert(offsetof(qelLorimerParams, reserved2172) == 2172);
