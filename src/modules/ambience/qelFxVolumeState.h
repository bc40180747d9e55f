#pragma once

// The stereo ambience enhancer's stored block: the two stereo voices' depths and colour
// filters, the enhancer's split and delay, the ambience tank's length, amount and colour
// filters, the dry share of the output mix, a reserved tail.

#include "dsp/filter/qelFilterSettings.h"

#include <cstddef>
#include <cstdint>

struct qelFxVolumeState {
  float depth1;  // 0..10
  float depth2;  // 0..10
  qelFilterSettingsSlot stereoLowsColoring;
  qelFilterSettingsSlot stereoHighsColoring;
  float enhancerFrequency;  // Hz
  float enhancerDelay;      // ms
  float reverbLength;       // ms
  float reverbAmount;       // percent
  qelFilterSettingsSlot ambienceColoring[3];
  float dryAmount;  // 100 minus the dry/wet mix
  uint8_t reserved[124];
};
static_assert(sizeof(qelFxVolumeState) == 332);
static_assert(offsetof(qelFxVolumeState, stereoLowsColoring) == 8);
static_assert(offsetof(qelFxVolumeState, stereoHighsColoring) == 44);
static_assert(offsetof(qelFxVolumeState, enhancerFrequency) == 80);
static_assert(offsetof(qelFxVolumeState, reverbAmount) == 92);
static_assert(offsetof(qelFxVolumeState, ambienceColoring) == 96);
static_assert(offsetof(qelFxVolumeState, dryAmount) == 204);
