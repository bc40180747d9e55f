#pragma once

// One block of audio on its way through the chain: the main bus borrows the
// engine's work buffers; the two branch buses own theirs.

#include "framework/qelAlignedBuffer.h"

#include <cstdint>

template <typename T>
struct qelProcessingBus {
  int32_t iFrames = 0;               // frames the buffers hold (branch buses: capacity so far)
  qelAlignedBuffer<T> buffers[2];    // channel 0 and channel 1
  int32_t iChannels = 0;             // 1 or 2 while a module processes it

  // Branch buses: makes room for `frames` zeroed samples per channel when the block
  // is longer than any before. Allocates.
  void reserve(int32_t frames) {
    if (frames <= iFrames) return;
    buffers[0].allocate(frames);
    buffers[1].allocate(frames);
    iFrames = frames;
  }
};
