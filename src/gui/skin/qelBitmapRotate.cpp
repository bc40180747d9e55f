/*
 * Blends a source bitmap about twice the destination's size over the destination, turned by an
 * angle and halved in scale. The public forms test the bitmaps and hand over to rotateInto, which
 * makes no such tests itself. It walks the destination pixels and maps each back into the source,
 * so the result has no holes. A shadow turns with the source and goes beneath it, while the
 * overlay is read at the unrotated destination position and stays still as the source turns.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelPixelMath.h"

namespace {

// 1 / i for i = 1..255 and 1 for 0: replaces a division per destination pixel.
const std::array<float, 256>& reciprocalTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    t[0] = 1.0f;
    for (int i = 1; i < 256; ++i) t[i] = 1.0f / static_cast<float>(i);
    return t;
  }();
  return table;
}

bool atLeast(const qelBitmap& b, int width, int height) {
  return b.m_iWidth >= width && b.m_iHeight >= height;
}

}  // namespace

// Holds the bitmaps by shared pointer until the drawing is over. An empty shadow pointer becomes
// null and is allowed; an empty source or overlay makes the call return false.
bool qelBitmap::drawRotated(std::shared_ptr<qelBitmap> source, std::shared_ptr<qelBitmap> overlay,
                            std::shared_ptr<qelBitmap> shadow, float angle, float opacity) {
  return drawRotated(source.get(), overlay.get(), shadow.get(), angle, opacity);
}

bool qelBitmap::drawRotated(const qelBitmap* source, const qelBitmap* overlay,
                            const qelBitmap* shadow, float angle, float opacity) {
  if (!source || !source->isUsable() || !overlay || !isUsable()) return false;
  // Integer halves are compared, so a destination 32 wide accepts a source 64 or 65 wide.
  if (source->m_iWidth / 2 != m_iWidth || source->m_iHeight / 2 != m_iHeight) return false;
  if (!overlay->isUsable() || (shadow && !shadow->isUsable())) return false;
  // The overlay and the shadow are read across the whole destination.
  if (!atLeast(*overlay, m_iWidth, m_iHeight)) return false;
  if (shadow && !atLeast(*shadow, m_iWidth, m_iHeight)) return false;
  return rotateInto(source, overlay, shadow, angle, opacity);
}

bool qelBitmap::drawRotatedSingle(const qelBitmap* source, float angle, float opacity) {
  if (!source || !source->isUsable() || !isUsable()) return false;
  if (source->m_iWidth / 2 != m_iWidth || source->m_iHeight / 2 != m_iHeight) return false;
  return rotateInto(source, nullptr, nullptr, angle, opacity);
}

bool qelBitmap::rotateInto(const qelBitmap* source, const qelBitmap* overlay,
                           const qelBitmap* shadow, float angle, float opacity) {
  const std::array<float, 256>& reciprocal = reciprocalTable();
  float c = std::cos(angle), s = std::sin(angle);
  const int W = m_iWidth, H = m_iHeight;
  const float Wf = static_cast<float>(W), Hf = static_cast<float>(H);
  const float sourceRight = static_cast<float>(source->m_iWidth - 2);
  const float sourceBottom = static_cast<float>(source->m_iHeight - 2);
  const float shift = static_cast<float>(W / 16);  // the shadow falls this far right and down
  for (int i = 0; i < H; ++i) {
    uint8_t* d = row(i);
    for (int j = 0; j < W; ++j, d += 4) {
      // The shadowed form samples half a source pixel further in.
      float X = shadow ? 2.0f * j + 0.5f : 2.0f * j;
      float Y = shadow ? 2.0f * i + 0.5f : 2.0f * i;
      // When W equals H, both formulas reduce to a turn about the source point (W, H), its middle.
      // At angle 0 without a shadow they give sx = 2j - 0.5 and sy = 2i - 0.5.
      float sx = c * (X + (c - 1.0f) * Wf) + s * (Y + (s - 1.0f) * Hf) - 0.5f;
      float sy = s * (Wf - X) + c * (Y - static_cast<float>(H - W) * s - Hf) + Hf - 0.5f;
      // Leaves a margin so that ix + 1 and iy + 1 stay inside the source. The negated test also
      // rejects NaN from a non-finite angle. Skipped pixels keep their old contents and get no
      // shadow either.
      if (!(2.0f <= sx && sx < sourceRight && 2.0f <= sy && sy < sourceBottom)) continue;

      int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
      float fx = sx - ix, fy = sy - iy;
      const uint8_t* p[4] = {source->pixel(ix, iy), source->pixel(ix, iy + 1),
                             source->pixel(ix + 1, iy), source->pixel(ix + 1, iy + 1)};
      // The weights follow the order of p and add up to 1: fx = 0.25 and fy = 0.5 give 0.375,
      // 0.375, 0.125, 0.125.
      const float w[4] = {(1.0f - fx) * (1.0f - fy), (1.0f - fx) * fy, fx * (1.0f - fy), fx * fy};
      float ak[4];
      float alphaSum = 0.0f;
      for (int k = 0; k < 4; ++k) {
        // Colours are weighted by alpha as well as by distance, so the colour of a transparent
        // neighbour does not bleed into an edge.
        ak[k] = w[k] * p[k][QEL_PX_ALPHA];
        alphaSum += ak[k];
      }
      // Entry 0 holds 1, so four transparent neighbours give a zero sample without dividing by
      // zero. The upper limit guards the table against rounding in the sum.
      float inverse = reciprocal[std::min(qelTruncInt(alphaSum), 255)];
      float sample[3];
      for (int ch = 0; ch < 3; ++ch) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) sum += ak[k] * p[k][ch];
        sample[ch] = sum * inverse;
      }
      float a = alphaSum / 255.0f * opacity;

      float D[3] = {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2])};
      if (shadow) {
        // The shift is taken off the destination position before turning, so the shadow falls to
        // the same side at any angle. At angle 0 this reads the shadow at (j - shift, i - shift).
        int shx = qelTruncInt(c * (j + (c - 1.0f) * Wf / 2.0f - shift) +
                              s * (i + (s - 1.0f) * Hf / 2.0f - shift));
        int shy = qelTruncInt(
            s * (static_cast<float>(W / 2) + shift - j) +
            c * (i - static_cast<float>(H / 2 - W / 2) * s - static_cast<float>(H / 2) - shift) +
            static_cast<float>(H / 2));
        if (0 <= shx && shx < W && 0 <= shy && shy < H) {
          const uint8_t* sh = shadow->pixel(shx, shy);
          float b = sh[QEL_PX_ALPHA] / 255.0f * opacity;
          for (int ch = 0; ch < 3; ++ch) D[ch] = D[ch] * (1.0f - b) + sh[ch] * b;
        }
      }
      const uint8_t* ov = overlay ? overlay->pixel(j, i) : nullptr;
      // The overlay's weight includes a, so it shows only where the turned source has coverage.
      float o = ov ? ov[QEL_PX_ALPHA] / 255.0f * a : 0.0f;
      for (int ch = 0; ch < 3; ++ch) {
        float overlayChannel = ov ? static_cast<float>(ov[ch]) : 0.0f;
        // Only the three colour bytes are written; the fourth byte of the destination pixel stays
        // as it was.
        d[ch] = qelTruncByte(D[ch] * (1.0f - a) + overlayChannel * o + sample[ch] * a * (1.0f - o));
      }
    }
  }
  return true;
}
