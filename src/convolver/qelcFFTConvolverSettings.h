#pragma once

// The convolver's settings block as owners store it inside their parameter blocks
// (presets, module parameter files): little-endian, fixed layout, copied whole at every load.

#include <cstddef>
#include <cstdint>

struct qelcFFTConvolverSettings {
  char szFileName[256];    // impulse file name; NUL-terminated inside the field
  int32_t iRelativePath;   // 2006: szFileName is relative to the directory given at load
  int32_t iHalfRate;       // 2006: the convolver runs at half the sample rate
  float fMix;              // 0 (dry) .. 10 (wet), handed to setMix at every load
  int32_t iReserved;       // owners write 0
  uint8_t reserved[64];    // carried along, never read
};

static_assert(sizeof(qelcFFTConvolverSettings) == 336);
static_assert(offsetof(qelcFFTConvolverSettings, iRelativePath) == 256);
static_assert(offsetof(qelcFFTConvolverSettings, iHalfRate) == 260);
static_assert(offsetof(qelcFFTConvolverSettings, fMix) == 264);
static_assert(offsetof(qelcFFTConvolverSettings, iReserved) == 268);
