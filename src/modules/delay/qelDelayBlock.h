#pragma once

// The tap delay's stored block: five tap levels, feedback and stage time, two filter
// records per tap, depth, mix and a reserved tail.

#include "dsp/filter/qelFilterSettings.h"

#include <cstddef>
#include <cstdint>

struct qelDelayBlock {
  float tapLevel[5];  // 0..1; the knob shows ten times the level
  float feedback;     // knob 0..10
  float delayTime;    // ms, one stage
  qelFilterSettingsSlot tapFilter1[5];
  qelFilterSettingsSlot tapFilter2[5];
  float depth;  // knob 0..10
  float mix;    // percent
  uint8_t reserved[64];
};
static_assert(sizeof(qelDelayBlock) == 460);
static_assert(offsetof(qelDelayBlock, feedback) == 20);
static_assert(offsetof(qelDelayBlock, delayTime) == 24);
static_assert(offsetof(qelDelayBlock, tapFilter1) == 28);
static_assert(offsetof(qelDelayBlock, tapFilter2) == 208);
static_assert(offsetof(qelDelayBlock, depth) == 388);
static_assert(offsetof(qelDelayBlock, mix) == 392);
static_assert(offsetof(qelDelayBlock, reserved) == 396);
