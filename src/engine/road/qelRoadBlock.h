#pragma once

// Single passes over one channel of a block, shared by the block entries and the
// chain walk. Each takes plain pointers so the compiler can vectorise it.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace qelRoadBlock {

template <typename T>
inline void zero(T* __restrict d, int32_t n) {
  for (int32_t i = 0; i < n; ++i) d[i] = 0;
}

template <typename T>
inline void copy(T* __restrict d, const T* __restrict s, int32_t n) {
  for (int32_t i = 0; i < n; ++i) d[i] = s[i];
}

template <typename T>
inline void scale(T* __restrict d, int32_t n, T g) {
  for (int32_t i = 0; i < n; ++i) d[i] *= g;
}

template <typename T>
inline void add(T* __restrict d, const T* __restrict s, int32_t n) {
  for (int32_t i = 0; i < n; ++i) d[i] += s[i];
}

// channel 0 := (channel 0 + channel 1) x 0.5
template <typename T>
inline void foldToMono(T* __restrict c0, const T* __restrict c1, int32_t n) {
  for (int32_t i = 0; i < n; ++i) c0[i] = (c0[i] + c1[i]) * static_cast<T>(0.5f);
}

// Host samples in; a sample that is not finite comes in as silence, so it can reach
// neither a filter memory nor a meter.
template <typename T>
inline void fromHost(T* __restrict d, const float* __restrict s, int32_t n, int32_t stride) {
  for (int32_t i = 0; i < n; ++i) {
    const float v = s[i * stride];
    d[i] = std::isfinite(v) ? static_cast<T>(v) : T(0);
  }
}

// Engine samples out. A double sample beyond the float range reaches the host as the
// range's end, never as an infinity (callers clear non-finite samples first).
template <typename T>
inline void toHost(float* __restrict d, const T* __restrict s, int32_t n, int32_t stride) {
  if constexpr (std::is_same_v<T, float>) {
    for (int32_t i = 0; i < n; ++i) d[i * stride] = s[i];
  } else {
    constexpr T kMax = static_cast<T>(FLT_MAX);
    for (int32_t i = 0; i < n; ++i) {
      const T v = s[i] > kMax ? kMax : s[i] < -kMax ? -kMax : s[i];
      d[i * stride] = static_cast<float>(v);
    }
  }
}

// Largest magnitude. Four running maxima, so the comparisons do not wait for each
// other. Callers clear non-finite samples first (host input, module output).
template <typename T>
inline T peak(const T* __restrict s, int32_t n, T start) {
  T p[4] = {start, start, start, start};
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    for (int32_t k = 0; k < 4; ++k) {
      const T a = std::fabs(s[i + k]);
      p[k] = a <= p[k] ? p[k] : a;
    }
  }
  for (; i < n; ++i) {
    const T a = std::fabs(s[i]);
    p[0] = a <= p[0] ? p[0] : a;
  }
  for (int32_t k = 1; k < 4; ++k) p[0] = p[k] <= p[0] ? p[0] : p[k];
  return p[0];
}

// Non-finite samples become 0.
template <typename T>
inline void sanitize(T* __restrict d, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (!std::isfinite(d[i])) d[i] = 0;
  }
}

}  // namespace qelRoadBlock
