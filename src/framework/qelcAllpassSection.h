#pragma once

// One second-order allpass section, H(z) = (a + z^-2) / (1 + a z^-2), for two channels.

#include <cstdint>
#include <cstring>

// Zero in place of values too small to keep: denormals in float; in double also the
// smallest normal binade, so the tails of both precisions die out instead of lingering.
template <typename T>
inline T qelFlushTiny(T v) {
  if constexpr (sizeof(T) == sizeof(float)) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits & 0x7f800000u) == 0 ? T(0) : v;
  } else {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return ((bits >> 52) & 0x7ffu) <= 1u ? T(0) : v;
  }
}

template <typename T, int P>
struct qelcAllpassSection {
  T a = T(0);  // coefficient
  // Histories per channel: the last three inputs and the last three outputs.
  T x0[2] = {T(0), T(0)};
  T x1[2] = {T(0), T(0)};
  T x2[2] = {T(0), T(0)};
  T y0[2] = {T(0), T(0)};
  T y1[2] = {T(0), T(0)};
  T y2[2] = {T(0), T(0)};

  // Silent histories on both channels; the coefficient stays.
  void clear() {
    for (T* h : {x0, x1, x2, y0, y1, y2}) h[0] = h[1] = T(0);
  }

  inline T processSample(T x, int32_t c) {
    x2[c] = x1[c];
    x1[c] = x0[c];
    x0[c] = x;
    y2[c] = y1[c];
    y1[c] = y0[c];
    const T out = qelFlushTiny(x2[c] + (x - y2[c]) * a);
    y0[c] = out;
    return out;
  }
};
