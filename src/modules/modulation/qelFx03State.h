#pragma once

// The swept filter's stored block: the phaser's settings record and a reserved tail.

#include "dsp/phaser/qelPhaserSettings.h"

#include <cstddef>
#include <cstdint>

struct qelFx03State {
  qelPhaserSettings phaser;  // handed to the phaser whole at prepare
  uint8_t reserved[16];
};
static_assert(sizeof(qelFx03State) == 120);
static_assert(offsetof(qelFx03State, reserved) == 104);
