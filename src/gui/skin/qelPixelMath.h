#pragma once

// The byte arithmetic every skin operation shares: colours go through single-precision
// floats and come back truncated toward zero, then clamped, never rounded.

#include <algorithm>
#include <cstdint>

// Truncates toward zero and clamps to 0..255; NaN reads as 0.
inline uint8_t qelTruncByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(static_cast<int>(v));
}

// Truncates toward zero into an int; NaN reads as 0 and the range is saturated,
// so a stray value never reaches an index as undefined behaviour.
inline int qelTruncInt(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(v);
}

inline uint8_t qelClampIntByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Byte offsets of the channels inside one stored pixel.
inline constexpr int QEL_PX_BLUE = 0;
inline constexpr int QEL_PX_GREEN = 1;
inline constexpr int QEL_PX_RED = 2;
inline constexpr int QEL_PX_ALPHA = 3;
