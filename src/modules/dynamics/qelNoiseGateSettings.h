#pragma once

// The noise gate's stored parameter block (176 bytes, all fields 32-bit little-endian).

#include <cstddef>
#include <cstdint>

struct qelNoiseGateSettings {
  float fRange;         // knob 0..10: how far band 1's low-pass closes
  float fReserved1;     // written by the defaults, read by nothing
  float fReserved2;     // written by the defaults, read by nothing
  float fFrequency;     // band 4's frequency, Hz
  float fThreshold[4];  // knob 0..10 per band
  float fDb[4];         // closed gate gain of bands 2..4, dB; [0] is read by nothing
  int32_t reserved[32];
};
static_assert(sizeof(qelNoiseGateSettings) == 176);
static_assert(offsetof(qelNoiseGateSettings, fFrequency) == 12);
static_assert(offsetof(qelNoiseGateSettings, fThreshold) == 16);
static_assert(offsetof(qelNoiseGateSettings, fDb) == 32);
static_assert(offsetof(qelNoiseGateSettings, reserved) == 48);
