/*
 * Copies rectangles between bitmaps, doubles or halves whole images, and reworks channels in
 * place. pasteBitmap, mixRect and addReliefAt give qelComposeRect a rule for one pixel, while
 * copyRect clips for itself and copies whole rows. Both halving scalers run through halve and
 * differ only in how they merge a 2x2 block. The scalers do not resize this bitmap: its size must
 * already match, or they return false and change nothing.
 */
#include <algorithm>
#include <cstring>

#include "gui/skin/qelComposeRect.h"

namespace {

// Copies the clipped rectangle, all four bytes of every pixel.
void copyClipped(qelBitmap& dest, const qelBitmap& source, const qelBlitClip& clip) {
  // Does no bounds test of its own; the clip must already fit both bitmaps.
  for (int r = 0; r < clip.height; ++r)
    std::memcpy(dest.row(clip.y + r) + 4 * static_cast<size_t>(clip.x),
                source.row(clip.sourceY[0] + r) + 4 * static_cast<size_t>(clip.sourceX[0]),
                4 * static_cast<size_t>(clip.width));
}

// The frame of both halving scalers: the size test, then every destination pixel from
// its 2x2 source block, handed over as the block's two rows.
template <typename BlockRule>
bool halve(qelBitmap& dest, const qelBitmap* source, BlockRule rule) {
  if (!source || !source->isUsable() || !dest.isUsable()) return false;
  // The halves are rounded down: a source 5 pixels wide needs a destination of 2, and its last
  // column is not read.
  if (dest.m_iWidth != source->m_iWidth / 2 || dest.m_iHeight != source->m_iHeight / 2) return false;
  for (int y = 0; y < dest.m_iHeight; ++y) {
    uint8_t* d = dest.row(y);
    const uint8_t* s0 = source->row(2 * y);
    const uint8_t* s1 = source->row(2 * y + 1);
    // The source rows advance by two pixels for each one written.
    for (int x = 0; x < dest.m_iWidth; ++x, d += 4, s0 += 8, s1 += 8) rule(d, s0, s1);
  }
  return true;
}

}  // namespace

bool qelBitmap::pasteBitmap(const qelBitmap* source, int x, int y, int width, int height,
                            int sourceX, int sourceY) {
  if (!source || !source->isUsable() || !isUsable()) return false;
  // Compares whole bitmaps, so a larger source is refused even when only a small part of it is
  // asked for.
  if (source->m_iWidth > m_iWidth || source->m_iHeight > m_iHeight) return false;
  // The source rectangle is also kept inside the source, so no read leaves it.
  return qelComposeRect(*this, source, x, y, width, height, sourceX, sourceY,
                        [](uint8_t* d, const uint8_t* s) { std::memcpy(d, s, 4); });
}

// Takes the rectangle from the top left of the source.
bool qelBitmap::pasteAt(const qelBitmap* source, int x, int y, int width, int height) {
  return pasteBitmap(source, x, y, width, height, 0, 0);
}

// Unlike pasteBitmap, it accepts a source larger than this bitmap.
bool qelBitmap::copyRect(const qelBitmap* source, int x, int y, int width, int height, int sourceX,
                         int sourceY) {
  if (!source || !source->isUsable() || !isUsable()) return false;
  qelBlitClip clip = qelClipFor(*source, x, y, width, height, sourceX, sourceY);
  // True says that the bitmaps were usable, not that pixels were copied: an empty clip and a
  // rectangle reaching past the source both end this way.
  if (!clip.clip(m_iWidth, m_iHeight, qelBlitClip::SourceLimit::WholeSize)) return true;
  // A rectangle that reaches beyond the source is not copied at all.
  if (int64_t{clip.sourceX[0]} + clip.width > source->m_iWidth ||
      int64_t{clip.sourceY[0]} + clip.height > source->m_iHeight)
    return true;
  copyClipped(*this, *source, clip);
  return true;
}

bool qelBitmap::mixRect(const qelBitmap* source, int x, int y, int width, int height, int sourceX,
                        int sourceY, float t) {
  if (!source || !source->isUsable() || !isUsable()) return false;
  if (source->m_iWidth > m_iWidth || source->m_iHeight > m_iHeight) return false;
  float u = 1.0f - t;
  return qelComposeRect(*this, source, x, y, width, height, sourceX, sourceY,
                        [t, u](uint8_t* d, const uint8_t* s) {
                          // The source alpha has no part in the mix. With t = 0.25, 100 under 200
                          // becomes 125.
                          for (int c = 0; c < 3; ++c) d[c] = qelTruncByte(d[c] * u + s[c] * t);
                          // Alpha is taken over whole, whatever t is.
                          d[QEL_PX_ALPHA] = s[QEL_PX_ALPHA];
                        });
}

// Treats 127 in the relief as no change and doubles the distance from it: 137 adds 20 and 117
// takes 20 away. The alpha of both bitmaps is ignored.
bool qelBitmap::addReliefAt(const qelBitmap* relief, int x, int y) {
  if (!relief || !relief->isUsable() || !isUsable()) return false;
  if (relief->m_iWidth > m_iWidth || relief->m_iHeight > m_iHeight) return false;
  return qelComposeRect(*this, relief, x, y, relief->m_iWidth, relief->m_iHeight, 0, 0,
                        [](uint8_t* d, const uint8_t* r) {
                          for (int c = 0; c < 3; ++c)
                            d[c] = qelClampIntByte(d[c] + 2 * (r[c] - 127));
                        });
}

bool qelBitmap::scaleUp2x(const qelBitmap* source) {
  if (!source || !source->isUsable() || !isUsable()) return false;
  // Compared in 64 bits so that doubling a large side cannot overflow.
  if (int64_t{m_iWidth} != 2 * int64_t{source->m_iWidth} ||
      int64_t{m_iHeight} != 2 * int64_t{source->m_iHeight})
    return false;
  for (int y = 0; y < m_iHeight; ++y) {
    uint8_t* d = row(y);
    const uint8_t* s = source->row(y / 2);
    // Each source pixel fills a 2x2 block: columns 6 and 7 both read source column 3.
    for (int x = 0; x < m_iWidth; ++x, d += 4) std::memcpy(d, s + 4 * (x / 2), 4);
  }
  return true;
}

// An empty pointer arrives as null in the overload above, which returns false.
bool qelBitmap::scaleUp2x(std::shared_ptr<qelBitmap> source) { return scaleUp2x(source.get()); }

bool qelBitmap::scaleDown2x(const qelBitmap* source) {
  return halve(*this, source, [](uint8_t* d, const uint8_t* s0, const uint8_t* s1) {
    // A plain mean of four, rounded down, for alpha as well as colour: 10, 11, 11 and 11 give 10.
    for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>((s0[c] + s0[4 + c] + s1[c] + s1[4 + c]) >> 2);
  });
}

bool qelBitmap::scaleDown2x(std::shared_ptr<qelBitmap> source) { return scaleDown2x(source.get()); }

// Keeps the colour of fainter pixels out of the edges of a shape. With alphas 255, 255, 0 and 0,
// the colour is the mean of the first two pixels and the alpha is 127.
bool qelBitmap::scaleDown2xMaxAlpha(const qelBitmap* source) {
  return halve(*this, source, [](uint8_t* d, const uint8_t* s0, const uint8_t* s1) {
    const uint8_t* q[4] = {s0, s0 + 4, s1, s1 + 4};
    uint8_t top = 0;
    int alphaSum = 0;
    for (const uint8_t* p : q) {
      top = std::max(top, p[QEL_PX_ALPHA]);
      alphaSum += p[QEL_PX_ALPHA];
    }
    // The colour comes only from the most opaque of the four pixels.
    int sum[3] = {0, 0, 0}, count = 0;
    // Needs a second pass, since the highest alpha is known only after all four are seen.
    for (const uint8_t* p : q) {
      if (p[QEL_PX_ALPHA] != top) continue;
      for (int c = 0; c < 3; ++c) sum[c] += p[c];
      ++count;
    }
    // count is at least 1, because some pixel holds the highest alpha.
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(sum[c] / count);
    d[QEL_PX_ALPHA] = static_cast<uint8_t>(alphaSum >> 2);
  });
}

void qelBitmap::scaleChannels(float red, float green, float blue, float alpha) {
  if (!isUsable()) return;
  for (int y = 0; y < m_iHeight; ++y) {
    uint8_t* p = row(y);
    for (int x = 0; x < m_iWidth; ++x, p += 4) {
      p[QEL_PX_RED] = qelTruncByte(p[QEL_PX_RED] * red);
      p[QEL_PX_GREEN] = qelTruncByte(p[QEL_PX_GREEN] * green);
      p[QEL_PX_BLUE] = qelTruncByte(p[QEL_PX_BLUE] * blue);
      p[QEL_PX_ALPHA] = qelTruncByte(p[QEL_PX_ALPHA] * alpha);
    }
  }
}

// Divides the colour by its alpha, which stays as it is: colour 64 at alpha 128 becomes 127. A
// second run would scale the colours again.
void qelBitmap::unpremultiply() {
  if (!isUsable()) return;
  for (int y = 0; y < m_iHeight; ++y) {
    uint8_t* p = row(y);
    for (int x = 0; x < m_iWidth; ++x, p += 4) {
      // Avoids a division by zero; a fully transparent pixel keeps its colour bytes.
      if (p[QEL_PX_ALPHA] == 0) continue;
      float scale = 255.0f / p[QEL_PX_ALPHA];
      for (int c = 0; c < 3; ++c) p[c] = qelTruncByte(p[c] * scale);
    }
  }
}
