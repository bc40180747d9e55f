#pragma once

// The convolution reverb's parameter block: the FFT convolver's settings record first
// (the convolver copies it at every load), then reserved bytes carried through presets.

#include "convolver/qelcFFTConvolverSettings.h"

#include <cstddef>
#include <cstdint>

struct qelReverb3Settings {
  qelcFFTConvolverSettings convolver;  // name, relative-path and half-rate switches, mix
  uint8_t reserved[64];
};

static_assert(sizeof(qelReverb3Settings) == 400);
static_assert(offsetof(qelReverb3Settings, reserved) == 336);
