#pragma once

// The stereo delay's stored block: level and delay of each path, the ambiance switch
// and a reserved tail.

#include <cstddef>
#include <cstdint>

struct qelStereoDelayState {
  float level[2];    // dB, left and right
  float delayMs[2];  // ms, left and right
  int32_t ambiance;  // 2006: longer delays sound darker and farther away
  uint8_t reserved[136];
};
static_assert(sizeof(qelStereoDelayState) == 156);
static_assert(offsetof(qelStereoDelayState, delayMs) == 8);
static_assert(offsetof(qelStereoDelayState, ambiance) == 16);
