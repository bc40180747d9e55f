#pragma once

// The shared frame of every one-source composite: the tests on both bitmaps, the
// clipping, and one walk over the clipped rectangle that hands each destination
// pixel and its source pixel to the operation's own rule.

#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelBlitClip.h"
#include "gui/skin/qelPixelMath.h"

// The alpha of a composite: 1 - (1 - top) x (1 - bottom), the opacity left out.
inline uint8_t qelOverAlpha(float top, uint8_t bottom) {
  return qelTruncByte((1.0f - (1.0f - top) * (1.0f - bottom / 255.0f)) * 255.0f);
}

// The unclipped transfer of a rectangle at (x, y) from (sourceX, sourceY) of one source.
inline qelBlitClip qelClipFor(const qelBitmap& source, int x, int y, int width, int height, int sourceX,
                              int sourceY) {
  qelBlitClip clip;
  clip.x = x;
  clip.y = y;
  clip.width = width;
  clip.height = height;
  clip.sourceX[0] = sourceX;
  clip.sourceY[0] = sourceY;
  clip.sourceWidth[0] = source.m_iWidth;
  clip.sourceHeight[0] = source.m_iHeight;
  return clip;
}

template <typename PixelRule>
bool qelComposeRect(qelBitmap& dest, const qelBitmap* source, int x, int y, int width, int height,
                    int sourceX, int sourceY, PixelRule rule) {
  if (!source || !source->isUsable() || !dest.isUsable()) return false;
  qelBlitClip clip = qelClipFor(*source, x, y, width, height, sourceX, sourceY);
  if (!clip.clip(dest.m_iWidth, dest.m_iHeight)) return true;
  for (int r = 0; r < clip.height; ++r) {
    uint8_t* d = dest.row(clip.y + r) + 4 * static_cast<size_t>(clip.x);
    const uint8_t* s = source->row(clip.sourceY[0] + r) + 4 * static_cast<size_t>(clip.sourceX[0]);
    for (int c = 0; c < clip.width; ++c, d += 4, s += 4) rule(d, s);
  }
  return true;
}
