#pragma once

// The tap delay's stored block: five tap levels, feedback and stage time, two filter
// records per tap, depth, mix and a reserved tail.

#include "dsp/filter/qelFilterSettings.h"

#include <cstddef>
#include <cstdint>

struct qelDelayState {
  float tapLevel[5];  // 0..1; the knob shows ten times the level
  float feedback;     // knob 0..10
  float delayTime;    // ms, one stage
  qelFilterSettingsSlot tapFilter1[5];
  qelFilterSettingsSlot tapFilter2[5];
  float depth;  // knob 0..10
  float mix;    // percent
  uint8_t reserved[64];
};
static_assert(sizeof(qelDelayState) == 460);
static_assert(offsetof(qelDelayState, feedback) == 20);
static_assert(offsetof(qelDelayState, delayTime) == 24);
static_assert(offsetof(qelDelayState, tapFilter1) == 28);
static_assert(offsetof(qelDelayState, tapFilter2) == 208);
static_assert(offsetof(qelDelayState, depth) == 388);
static_assert(offsetof(qelDelayState, mix) == 392);
static_assert(offsetof(qelDelayState, reserved) == 396);
