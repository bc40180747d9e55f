#pragma once

// The RMS compressor's stored block: its five settings and a reserved tail.

#include <cstddef>
#include <cstdint>

struct qelCompressor2State {
  float attack;       // ms
  float release;      // ms
  float threshold;    // dB
  float ratio;        // r of r:1
  float outputLevel;  // dB
  uint8_t reserved[32];
};
static_assert(sizeof(qelCompressor2State) == 52);
static_assert(offsetof(qelCompressor2State, ratio) == 12);
static_assert(offsetof(qelCompressor2State, outputLevel) == 16);
