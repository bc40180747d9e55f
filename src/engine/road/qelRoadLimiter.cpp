/*
 * Scales a block in place towards a target gain set by the block's own input peak; outPeak only
 * chooses between limiting and recovery. The caller keeps gain and lamp between blocks.
 */
#include "engine/road/qelRoadLimiter.h"

#include <cmath>

template <typename T>
T qelRoadLimiter<T>::releaseFactor(int32_t frames) {
  // Whole groups of 64 frames count: 0 to 63 give power 1, 512 gives 9.
  const int32_t power = (frames < 0 ? 0 : frames) / 64 + 1;
  return std::pow(static_cast<T>(0.99), static_cast<T>(power));
}

template <typename T>
void qelRoadLimiter<T>::process(T* c0, T* c1, int32_t frames, T outPeak, T release, T& gain, T& lamp) {
  if (!c0) frames = 0;  // no channel: only the lamp and the gain move
  T g0 = gain;
  // A gain that went bad (NaN, infinity, zero) would silence the engine for good.
  if (!(g0 > 0) || !std::isfinite(g0)) g0 = 1;
  T p;
  int32_t rampEnd;
  if (outPeak <= kThreshold) {
    lamp *= release;
    if (g0 >= 1) {
      gain = 1;
      return;
    }
    // Slightly under the threshold, so the target can pass 1, be clamped and let the gain really
    // reach 1.
    p = kRecoveryLevel;
    rampEnd = frames - 1;
  } else {
    lamp = 1;
    p = 0;
    rampEnd = 0;
    for (int32_t i = 0; i < frames; ++i) {
      T a = std::fabs(c0[i]);
      if (c1) {
        const T b = std::fabs(c1[i]);
        if (b > a) a = b;
      }
      if (a > p) {
        p = a;
        rampEnd = i;
      }
    }
  }
  const T assumed = kThreshold / g0;
  // A peak quieter than the old gain implies releases gradually: g0 0.5 assumes 1.5; at release
  // 0.99, p becomes 1.4924 and g1 about 0.5025.
  if (p < assumed) p = p * (1 - release) + assumed * release;
  T g1 = kThreshold / p;
  if (g1 > 1) g1 = 1;
  const T stepSize = rampEnd > 0 ? static_cast<T>(3.1415) / static_cast<T>(rampEnd) : T(0);
  T phase = 0;
  T g = g0;
  for (int32_t i = 0; i < frames; ++i) {
    if (i < rampEnd) {
      const T w = (std::cos(phase) + 1) * static_cast<T>(0.5);
      phase += stepSize;
      g = g0 * w + (1 - w) * g1;
    } else {
      g = g1;
    }
    c0[i] *= g;
    if (c1) c1[i] *= g;
  }
  gain = g;
}

template class qelRoadLimiter<float>;
template class qelRoadLimiter<double>;
