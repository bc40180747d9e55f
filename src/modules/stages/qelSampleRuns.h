#pragma once

// Runs a model's per-sample routine over a block, channel after channel, through a
// local buffer of a few samples: the stages' states are then not reloaded after every
// store into the caller's buffer (which might alias them).

#include "framework/qelAlignedBuffer.h"

#include <cstdint>

template <typename T, typename Sample>
inline void qelProcessInRuns(qelAlignedBuffer<T>* block, int32_t frames, int32_t channels, Sample&& sample) {
  constexpr int32_t kRun = 64;
  T run[kRun];
  for (int c = 0; c < channels; ++c) {
    T* io = block[c].pData;
    for (int32_t start = 0; start < frames; start += kRun) {
      const int32_t n = frames - start < kRun ? frames - start : kRun;
      for (int32_t i = 0; i < n; ++i) run[i] = io[start + i];
      for (int32_t i = 0; i < n; ++i) run[i] = sample(run[i], c);
      for (int32_t i = 0; i < n; ++i) io[start + i] = run[i];
    }
  }
}
