#pragma once

// The flanger's stored block: the records of its two stages, the output level and a reserved tail.

#include "dsp/chorus/qelChorusVoiceSettings.h"

#include <cstddef>
#include <cstdint>

struct qelFlangerBlock {
  qelChorusVoiceSettings stage1;
  qelChorusVoiceSettings stage2;
  float outputLevel;  // dB
  uint8_t reserved[16];
};
static_assert(sizeof(qelFlangerBlock) == 724);
static_assert(offsetof(qelFlangerBlock, stage2) == 352);
static_assert(offsetof(qelFlangerBlock, outputLevel) == 704);
static_assert(offsetof(qelFlangerBlock, reserved) == 708);
