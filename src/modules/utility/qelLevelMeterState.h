#pragma once

// The stored record of the level meters: one level adjust in dB per independent
// channel gain (one for the mono-gain meter, two for the stereo one), then 64 bytes
// kept for later that travel with the record unchanged.

#include <cstddef>
#include <cstdint>

template <int Gains>
struct qelLevelMeterState {
  float fAdjust[Gains];  // dB as last set; left, then right
  uint8_t reserved[64];
};
static_assert(sizeof(qelLevelMeterState<1>) == 68);
static_assert(sizeof(qelLevelMeterState<2>) == 72);
static_assert(offsetof(qelLevelMeterState<2>, reserved) == 8);
