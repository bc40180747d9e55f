/*
 * Draws one source, or a weighted mix of two, onto this bitmap, either blended over it or added to
 * it. The single-source methods end in overRect, which states the rule for one pixel and leaves
 * the walk over the rectangle to qelComposeRect. The two-source methods test their bitmaps first
 * and then run crossfade, which clips and walks the rows itself. On both paths the colour is
 * weighted by alpha times opacity, while the destination alpha is updated from the source alpha
 * without the opacity.
 */
#include "gui/skin/qelComposeRect.h"

// The source over the destination, weighted by its alpha and the opacity: blended, or added on top.
template <bool kAdd>
static bool overRect(qelBitmap& dest, const qelBitmap* source, int x, int y, int width, int height,
                     int sourceX, int sourceY, float opacity) {
  return qelComposeRect(dest, source, x, y, width, height, sourceX, sourceY,
                        [opacity](uint8_t* d, const uint8_t* s) {
                          // With source alpha 128 and opacity 0.5 the weight a is about 0.25. A
                          // source value of 200 on 100 then gives about 125 when blended and about
                          // 150 when added.
                          float sa = s[QEL_PX_ALPHA] / 255.0f;
                          float a = sa * opacity;
                          for (int c = 0; c < 3; ++c)
                            d[c] = kAdd ? qelTruncByte(d[c] + s[c] * a)
                                        : qelTruncByte(s[c] * a + d[c] * (1.0f - a));
                          // Takes sa, not a: a lower opacity weakens the colour but not the
                          // coverage recorded in the destination.
                          d[QEL_PX_ALPHA] = qelOverAlpha(sa, d[QEL_PX_ALPHA]);
                        });
}

bool qelBitmap::drawBitmapRect(const qelBitmap* source, int x, int y, int width, int height,
                               int sourceX, int sourceY, float opacity) {
  return overRect<false>(*this, source, x, y, width, height, sourceX, sourceY, opacity);
}

bool qelBitmap::addBitmapRect(const qelBitmap* source, int x, int y, int width, int height,
                              int sourceX, int sourceY, float opacity) {
  return overRect<true>(*this, source, x, y, width, height, sourceX, sourceY, opacity);
}

bool qelBitmap::drawBitmap(const qelBitmap* source, int x, int y, float opacity) {
  // Tested here because the source's size is read before the call is passed on.
  if (!source) return false;
  return drawBitmapRect(source, x, y, source->m_iWidth, source->m_iHeight, 0, 0, opacity);
}

bool qelBitmap::addBitmap(const qelBitmap* source, int x, int y, float opacity) {
  if (!source) return false;
  return addBitmapRect(source, x, y, source->m_iWidth, source->m_iHeight, 0, 0, opacity);
}

// The pointer is taken by value, so the bitmap stays alive until drawing is done.
bool qelBitmap::drawSharedBitmap(std::shared_ptr<qelBitmap> source, int x, int y, float opacity) {
  if (!source) return false;
  return drawBitmap(source.get(), x, y, opacity);
}

// Relies on its callers for non-null, usable bitmaps, as it reads both sources without a test.
template <bool kAdd>
static bool crossfade(qelBitmap& dest, const qelBitmap* first, const qelBitmap* second, float t,
                      int x, int y, int width, int height, int firstX, int firstY, int secondX,
                      int secondY, float opacity) {
  qelBlitClip clip = qelClipFor(*first, x, y, width, height, firstX, firstY);
  // The second source must be entered before clip() runs, because the loop takes its start from
  // sourceX[1] and sourceY[1] afterwards.
  clip.sources = 2;
  clip.sourceX[1] = secondX;
  clip.sourceY[1] = secondY;
  clip.sourceWidth[1] = second->m_iWidth;
  clip.sourceHeight[1] = second->m_iHeight;
  // Nothing left to draw counts as success; false is kept for unsuitable bitmaps.
  if (!clip.clip(dest.m_iWidth, dest.m_iHeight)) return true;
  // t is the share of the first source: 1 shows only the first, 0 only the second.
  float u = 1.0f - t;
  for (int r = 0; r < clip.height; ++r) {
    uint8_t* d = dest.row(clip.y + r) + 4 * static_cast<size_t>(clip.x);
    const uint8_t* p = first->row(clip.sourceY[0] + r) + 4 * static_cast<size_t>(clip.sourceX[0]);
    const uint8_t* q = second->row(clip.sourceY[1] + r) + 4 * static_cast<size_t>(clip.sourceX[1]);
    for (int c = 0; c < clip.width; ++c, d += 4, p += 4, q += 4) {
      float m[3];
      // The colours are mixed without regard to each pixel's own alpha. With t = 0.25, values 200
      // and 100 give 125 even if one of the two pixels is transparent.
      for (int k = 0; k < 3; ++k) m[k] = p[k] * t + q[k] * u;
      float ma = (p[QEL_PX_ALPHA] * t + q[QEL_PX_ALPHA] * u) / 255.0f;
      float kk = ma * opacity;
      for (int k = 0; k < 3; ++k)
        d[k] = kAdd ? qelTruncByte(d[k] + m[k] * kk) : qelTruncByte(m[k] * kk + d[k] * (1.0f - kk));
      d[QEL_PX_ALPHA] = qelOverAlpha(ma, d[QEL_PX_ALPHA]);
    }
  }
  return true;
}

static bool crossfadeSourcesOk(const qelBitmap& dest, const qelBitmap* first,
                               const qelBitmap* second) {
  // The null tests come first, so isUsable() is not called through a null pointer.
  return first && second && first->isUsable() && second->isUsable() && dest.isUsable();
}

bool qelBitmap::drawCrossfade(const qelBitmap* first, const qelBitmap* second, float t, int x,
                              int y, int width, int height, int sourceX, int sourceY,
                              float opacity) {
  // -1 stands for the size of this bitmap, not that of the sources.
  if (width == -1) width = m_iWidth;
  if (height == -1) height = m_iHeight;
  if (!crossfadeSourcesOk(*this, first, second)) return false;
  // Only the first source is measured against this bitmap; the next test makes the second the same
  // size, so it is covered too.
  if (first->m_iWidth > m_iWidth || first->m_iHeight > m_iHeight) return false;
  if (second->m_iWidth != first->m_iWidth || second->m_iHeight != first->m_iHeight) return false;
  return crossfade<false>(*this, first, second, t, x, y, width, height, sourceX, sourceY, sourceX,
                          sourceY, opacity);
}

// Each source has its own offset here, and sources larger than this bitmap are accepted, unlike in
// drawCrossfade.
bool qelBitmap::drawCrossfadeRect(const qelBitmap* first, const qelBitmap* second, float t, int x,
                                  int y, int width, int height, int firstX, int firstY, int secondX,
                                  int secondY, float opacity) {
  if (!crossfadeSourcesOk(*this, first, second)) return false;
  if (second->m_iWidth != first->m_iWidth || second->m_iHeight != first->m_iHeight) return false;
  return crossfade<false>(*this, first, second, t, x, y, width, height, firstX, firstY, secondX,
                          secondY, opacity);
}

// Follows the size rules of drawCrossfade, but adds the mix and passes width and height on as
// given, without replacing -1.
bool qelBitmap::addCrossfade(const qelBitmap* first, const qelBitmap* second, float t, int x, int y,
                             int width, int height, int sourceX, int sourceY, float opacity) {
  if (!crossfadeSourcesOk(*this, first, second)) return false;
  if (first->m_iWidth > m_iWidth || first->m_iHeight > m_iHeight) return false;
  if (second->m_iWidth != first->m_iWidth || second->m_iHeight != first->m_iHeight) return false;
  return crossfade<true>(*this, first, second, t, x, y, width, height, sourceX, sourceY, sourceX,
                         sourceY, opacity);
}
