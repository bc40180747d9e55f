#pragma once

// The RMS compressor's stored block: its five settings and a reserved tail.

#include <cstddef>
#include <cstdint>

struct qelCompressor2Block {
  float attack;       // ms
  float release;      // ms
  float threshold;    // dB
  float ratio;        // r of r:1
  float outputLevel;  // dB
  uint8_t reserved[32];
};
static_assert(sizeof(qelCompressor2Block) == 52);
static_assert(offsetof(qelCompressor2Block, ratio) == 12);
static_assert(offsetof(qelCompressor2Block, outputLevel) == 16);
