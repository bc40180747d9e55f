#pragma once

// Small helpers for the skin graphics tests: bitmaps of one colour and pixel reads.

#include "gui/skin/qelBitmap.h"

#include <array>
#include <cstdint>
#include <string>

// Bytes of one pixel in store order: blue, green, red, alpha.
using Px = std::array<uint8_t, 4>;

inline Px grey(uint8_t v, uint8_t alpha = 255) { return {v, v, v, alpha}; }

inline void paint(qelBitmap& b, Px p) {
  for (int y = 0; y < b.m_iHeight; ++y)
    for (int x = 0; x < b.m_iWidth; ++x) b.setPixel(x, y, p[2], p[1], p[0], p[3]);
}

inline qelBitmap solid(int w, int h, Px p) {
  qelBitmap b(w, h);
  paint(b, p);
  return b;
}

inline void put(qelBitmap& b, int x, int y, Px p) { b.setPixel(x, y, p[2], p[1], p[0], p[3]); }

inline Px at(const qelBitmap& b, int x, int y) {
  Px p{0, 0, 0, 0};
  b.getPixel(x, y, p[2], p[1], p[0], p[3]);
  return p;
}

// The whole store, for "nothing changed" checks.
inline std::string bytesOf(const qelBitmap& b) {
  std::string s;
  for (int y = 0; y < b.m_iHeight; ++y)
    s.append(reinterpret_cast<const char*>(b.row(y)), 4 * static_cast<size_t>(b.m_iWidth));
  return s;
}
