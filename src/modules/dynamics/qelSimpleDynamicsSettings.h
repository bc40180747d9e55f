#pragma once

// The stored block of the simple compressor and the limiter (80 bytes, all floats 32-bit
// little-endian): the gain computer's settings at its head, the output volume at 44.

#include "dsp/misc/qelSimpleCompressorSettings.h"

#include <cstddef>
#include <cstdint>

struct qelSimpleDynamicsSettings {
  qelSimpleCompressorSettings head;  // threshold dB, compression k, attack ms
  int32_t reserved1[8];
  float fVolume;  // dB
  int32_t reserved2[8];
};
static_assert(sizeof(qelSimpleDynamicsSettings) == 80);
static_assert(offsetof(qelSimpleDynamicsSettings, head) == 0);
static_assert(offsetof(qelSimpleCompressorSettings, fCompression) == 4);
static_assert(offsetof(qelSimpleCompressorSettings, fTimeMs) == 8);
static_assert(offsetof(qelSimpleDynamicsSettings, fVolume) == 44);
