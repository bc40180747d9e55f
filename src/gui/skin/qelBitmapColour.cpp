/*
 * Recolours a bitmap in place, pixel by pixel. Hue, saturation and value changes share one helper
 * that converts each pixel, applies a rule and writes the colour back. Relief works in two stages:
 * makeRelief turns a bitmap into deviations around a neutral 127, and applyRelief adds those
 * deviations to another bitmap of the same size. Alpha is left alone except by tintRect, which
 * makes the pixels it covers opaque.
 */
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelColour.h"
#include "gui/skin/qelPixelMath.h"

namespace {

// Replaces every pixel's colour (alpha kept) by rule(hue, saturation, value).
template <typename HsvRule>
void mapHsv(qelBitmap& bitmap, HsvRule rule) {
  if (!bitmap.isUsable()) return;
  for (int y = 0; y < bitmap.m_iHeight; ++y) {
    uint8_t* p = bitmap.row(y);
    for (int x = 0; x < bitmap.m_iWidth; ++x, p += 4) {
      float h, s, v;
      qelRgbToHsv(wxColour(p[QEL_PX_RED], p[QEL_PX_GREEN], p[QEL_PX_BLUE]), &h, &s, &v);
      wxColour c = rule(h, s, v);
      p[QEL_PX_RED] = c.Red();
      p[QEL_PX_GREEN] = c.Green();
      p[QEL_PX_BLUE] = c.Blue();
    }
  }
}

}  // namespace

void qelBitmap::shiftHsl(float hueShift, float saturationShift, float valueShift, float intensity) {
  mapHsv(*this, [=](float h, float s, float v) {
    return qelHsvToRgb(h + hueShift, s + saturationShift, v + valueShift, intensity);
  });
}

// An amount of 0 changes no saturation and 1 removes it all; 0.25 turns a saturation of 0.8 into
// 0.6.
void qelBitmap::desaturate(float amount) {
  mapHsv(*this, [amount](float h, float s, float v) { return qelHsvToRgb(h, s * (1.0f - amount), v); });
}

bool qelBitmap::invert() {
  if (!isUsable()) return false;
  for (int y = 0; y < m_iHeight; ++y) {
    uint8_t* p = row(y);
    // Stops at three channels so that the fourth byte, alpha, is kept; a colour byte of 10 becomes
    // 245.
    for (int x = 0; x < m_iWidth; ++x, p += 4)
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(255 - p[c]);
  }
  return true;
}

void qelBitmap::makeRelief(float /*saturationFactor*/, float contrast) {
  // The relief follows the pixel's own channels; the saturation factor has no effect on it.
  if (!isUsable() || m_iHeight <= 0 || m_iWidth <= 0) return;
  // The means need a full pass of their own, because the second pass overwrites the pixels they
  // are taken from.
  float sum[3] = {0.0f, 0.0f, 0.0f};
  for (int y = 0; y < m_iHeight; ++y) {
    const uint8_t* p = row(y);
    for (int x = 0; x < m_iWidth; ++x, p += 4)
      for (int c = 0; c < 3; ++c) sum[c] += p[c];
  }
  // Cannot be zero, as the size check above also turns away a default bitmap, which has a store
  // but no pixels.
  float count = static_cast<float>(m_iWidth * m_iHeight);
  float mean[3] = {sum[0] / count, sum[1] / count, sum[2] / count};
  // With contrast 2 and a channel mean of 100, a byte of 110 becomes 2 * 10 + 127 = 147, and a
  // byte equal to the mean becomes 127.
  for (int y = 0; y < m_iHeight; ++y) {
    uint8_t* p = row(y);
    for (int x = 0; x < m_iWidth; ++x, p += 4)
      for (int c = 0; c < 3; ++c) p[c] = qelTruncByte(contrast * (p[c] - mean[c]) + 127.0f);
  }
}

void qelBitmap::applyRelief(const qelBitmap* relief) {
  if (!relief || !relief->isUsable() || !isUsable()) return;
  if (relief->m_iWidth != m_iWidth || relief->m_iHeight != m_iHeight) return;
  for (int y = 0; y < m_iHeight; ++y) {
    uint8_t* d = row(y);
    const uint8_t* r = relief->row(y);
    for (int x = 0; x < m_iWidth; ++x, d += 4, r += 4) {
      // The relief's alpha sets its strength. At alpha 255 a relief byte of 147 raises 100 to 120;
      // at alpha 0, or with a relief byte of 127, the pixel keeps its colour.
      float w = r[QEL_PX_ALPHA] / 255.0f;
      for (int c = 0; c < 3; ++c) d[c] = qelTruncByte(d[c] + (r[c] - 127) * w);
    }
  }
}

void qelBitmap::tintRect(wxColour colour, int left, int top, int right, int bottom, float factor) {
  if (!isUsable()) return;
  // Ordered blue, green, red to match the byte order of the store, so one index serves both.
  const float tint[3] = {static_cast<float>(colour.Blue()), static_cast<float>(colour.Green()),
                         static_cast<float>(colour.Red())};
  // With factor 0.25, a tint byte of 200 over a pixel byte of 100 gives 50 + 75 = 125.
  float keep = 1.0f - factor;
  // Negative left or top edges start at the bitmap's edge.
  for (int y = std::max(top, 0); y < bottom && y < m_iHeight; ++y) {
    // The right and bottom edges are exclusive, and an empty or fully outside rectangle changes
    // nothing.
    for (int x = std::max(left, 0); x < right && x < m_iWidth; ++x) {
      uint8_t* p = pixel(x, y);
      for (int c = 0; c < 3; ++c) p[c] = qelTruncByte(tint[c] * factor + p[c] * keep);
      // Applies even with factor 0, where the colours stay but transparent pixels still become
      // opaque.
      p[QEL_PX_ALPHA] = 255;
    }
  }
}
