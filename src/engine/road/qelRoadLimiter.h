#pragma once

// The engine's soft output limiter (threshold 0.75). It never looks ahead of the
// block: over the threshold the gain follows a half cosine from the previous gain
// down to 0.75 / peak, arriving at the first loudest sample; below it the gain
// recovers towards 1 along a half cosine over the whole block.

#include <cstdint>

template <typename T>
class qelRoadLimiter {
 public:
  static constexpr T kThreshold = static_cast<T>(0.75f);
  static constexpr T kRecoveryLevel = static_cast<T>(0.7425);  // 0.75 x 0.99

  // 0.99^(frames / 64 + 1): the lamp's decay and the gain's recovery per block.
  static T releaseFactor(int32_t frames);

  // Limits channel 0 (and channel 1 when not null) over frames samples, given the
  // block's output peak. `gain` is the gain of the last sample and is carried on;
  // `lamp` is set to 1 over the threshold and decays below it.
  static void process(T* c0, T* c1, int32_t frames, T outPeak, T release, T& gain, T& lamp);
};

extern template class qelRoadLimiter<float>;
extern template class qelRoadLimiter<double>;
