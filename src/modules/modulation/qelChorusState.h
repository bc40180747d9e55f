#pragma once

// The chorus module's stored block: one voice record and a reserved tail.

#include "dsp/chorus/qelChorusVoiceSettings.h"

#include <cstddef>
#include <cstdint>

struct qelChorusState {
  qelChorusVoiceSettings voice;
  uint8_t reserved[32];
};
static_assert(sizeof(qelChorusState) == 384);
static_assert(offsetof(qelChorusState, reserved) == 352);
