/*
 * Lays out the amplifier's stored settings as one flat record with fixed byte offsets. Whole
 * records for tubes, tone stacks, supply, transformer and signal I/O are embedded, with knobs and
 * switches between them. The assertions after the struct pin the total size and the start of
 * nearly every field, so a change in an embedded record that moves its neighbours stops the build.
 */
#pragma once

// The Fenmore amplifier's record (3028 bytes, little-endian, floats in single precision
// in both engines). Knobs that exist per channel are kept twice.

#include "dsp/tonestack/qelTonestackSettings.h"
#include "dsp/transformer/qelTransformerSettings.h"
#include "dsp/tube/qelTubeStageParams.h"
#include "modules/stages/qelPowerSupplySettings.h"
#include "modules/stages/qelSignalIOSettings.h"

#include <cstddef>
#include <cstdint>

// The order and width of the fields are the format. A new field has to come out of a reserved
// block, or everything behind it moves.
struct qelFenmoreParams {
  // Each tube record takes 180 bytes: V1A fills 0 to 179 and V1B starts at 180.
  qelTubeStageParams tubeV1A;
  qelTubeStageParams tubeV1B;
  float leadPre;   // 0..10
  float rhythmPre; // 0..10
  qelTubeStageParams tubeV2A;
  qelTubeStageParams tubeV2B;
  qelTubeStageParams tubeV5B;
  qelTubeStageParams tubeV5A;
  qelTubeStageParams tubeTriode;  // the rhythm channel's first triode
  qelTubeStageParams tubeV6B;
  qelTubeStageParams tubeV3A;
  qelTubeStageParams tubeLtpPositive;
  qelTubeStageParams tubeLtpNegative;
  qelTubeStageParams tubeOutput;
  // A tone stack record takes 148 bytes, so 2168 + 148 = 2316 is where the rhythm stack starts.
  qelTonestackSettings tonestackLead;
  qelTonestackSettings tonestackRhythm;
  float leadPost;         // 0..10
  float rhythmPost;       // 0..10
  // The rhythm pair lies at 2472 and the lead pair at 2900, so the two cannot be reached as
  // neighbours or with the stride of the post gains.
  float rhythmPresence;   // 0..10
  float rhythmResonance;  // 0..10
  qelPowerSupplySettings powerSupply;  // with the 52 bytes the supply copies along
  float nfbAmount;    // negative: inverted feedback
  float outputLevel;  // dB, -32..32
  qelTransformerSettings transformer;
  // The name carries the offset: 2592 + 52 = 2644, the start of rhythmOn.
  uint8_t reserved2592[52];
  // One word decides between the two channels, so they cannot both be selected.
  int32_t rhythmOn;  // switch: rhythm channel, else lead
  int32_t brightOn;  // switch, rhythm channel
  int32_t crunchOn;  // switch, rhythm channel
  qelSignalIOSettings signalIO;
  float leadPresence;   // 0..10
  float leadResonance;  // 0..10
  // This block fills the record to its end: 2908 + 120 = 3028.
  uint8_t reserved2908[120];
};

static_assert(sizeof(qelFenmoreParams) == 3028);
static_assert(offsetof(qelFenmoreParams, tubeV1B) == 180);
static_assert(offsetof(qelFenmoreParams, leadPre) == 360);
static_assert(offsetof(qelFenmoreParams, rhythmPre) == 364);
static_assert(offsetof(qelFenmoreParams, tubeV2A) == 368);
static_assert(offsetof(qelFenmoreParams, tubeV2B) == 548);
static_assert(offsetof(qelFenmoreParams, tubeV5B) == 728);
static_assert(offsetof(qelFenmoreParams, tubeV5A) == 908);
static_assert(offsetof(qelFenmoreParams, tubeTriode) == 1088);
static_assert(offsetof(qelFenmoreParams, tubeV6B) == 1268);
static_assert(offsetof(qelFenmoreParams, tubeV3A) == 1448);
static_assert(offsetof(qelFenmoreParams, tubeLtpPositive) == 1628);
static_assert(offsetof(qelFenmoreParams, tubeLtpNegative) == 1808);
static_assert(offsetof(qelFenmoreParams, tubeOutput) == 1988);
static_assert(offsetof(qelFenmoreParams, tonestackLead) == 2168);
static_assert(offsetof(qelFenmoreParams, tonestackRhythm) == 2316);
static_assert(offsetof(qelFenmoreParams, leadPost) == 2464);
static_assert(offsetof(qelFenmoreParams, rhythmPost) == 2468);
static_assert(offsetof(qelFenmoreParams, rhythmPresence) == 2472);
static_assert(offsetof(qelFenmoreParams, rhythmResonance) == 2476);
static_assert(offsetof(qelFenmoreParams, powerSupply) == 2480);
static_assert(offsetof(qelFenmoreParams, nfbAmount) == 2560);
static_assert(offsetof(qelFenmoreParams, outputLevel) == 2564);
static_assert(offsetof(qelFenmoreParams, transformer) == 2568);
static_assert(offsetof(qelFenmoreParams, rhythmOn) == 2644);
static_assert(offsetof(qelFenmoreParams, brightOn) == 2648);
static_assert(offsetof(qelFenmoreParams, crunchOn) == 2652);
static_assert(offsetof(qelFenmoreParams, signalIO) == 2656);
static_assert(offsetof(qelFenmoreParams, leadPresence) == 2900);
static_assert(offsetof(qelFenmoreParams, leadResonance) == 2904);
static_assert(offsetof(qelFenmoreParams, reserved2908) == 2908);
