#pragma once

// The flanger's stored block: the records of its two stages, the output level and a reserved tail.

#include "dsp/chorus/qelChorusVoiceSettings.h"

#include <cstddef>
#include <cstdint>

struct qelFlangerState {
  qelChorusVoiceSettings stage1;
  qelChorusVoiceSettings stage2;
  float outputLevel;  // dB
  uint8_t reserved[16];
};
static_assert(sizeof(qelFlangerState) == 724);
static_assert(offsetof(qelFlangerState, stage2) == 352);
static_assert(offsetof(qelFlangerState, outputLevel) == 704);
static_assert(offsetof(qelFlangerState, reserved) == 708);
