#pragma once

// The chorus module's stored block: one voice record and a reserved tail.

#include "dsp/chorus/qelChorusVoiceSettings.h"

#include <cstddef>
#include <cstdint>

struct qelChorusBlock {
  qelChorusVoiceSettings voice;
  uint8_t reserved[32];
};
static_assert(sizeof(qelChorusBlock) == 384);
static_assert(offsetof(qelChorusBlock, reserved) == 352);
