#pragma once

// The reverb with echo's stored block: the character head, then the echo's feedback,
// amount, time and loop filter, then a reserved tail.

#include "modules/ambience/qelTankHead.h"

#include <cstddef>
#include <cstdint>

struct qelFx02State {
  qelTankHead head;
  float echoFeedback;  // 0..10
  float echoAmount;    // dB, -24..0
  float echoTime;      // ms
  qelFilterSettingsSlot echoFilter;
  uint8_t reserved[32];
};
static_assert(sizeof(qelFx02State) == 200);
static_assert(offsetof(qelFx02State, echoFeedback) == 120);
static_assert(offsetof(qelFx02State, echoTime) == 128);
static_assert(offsetof(qelFx02State, echoFilter) == 132);
static_assert(offsetof(qelFx02State, reserved) == 168);
