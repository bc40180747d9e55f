#pragma once

// The algorithmic reverb's stored block: the character head, modulation depth and
// damping, then a reserved tail.

#include "modules/ambience/qelTankHead.h"

#include <cstddef>
#include <cstdint>

struct qelReverb2State {
  qelTankHead head;
  float modulation;  // 0..10
  float damping;     // 0..10; the damping corner is 10000 - 950 * value Hz
  uint8_t reserved[32];
};
static_assert(sizeof(qelReverb2State) == 160);
static_assert(offsetof(qelReverb2State, modulation) == 120);
static_assert(offsetof(qelReverb2State, damping) == 124);
