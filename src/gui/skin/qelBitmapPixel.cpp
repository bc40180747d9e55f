/*
 * Reads and writes single pixels, changes a whole bitmap in place, and fills it from a blurred or
 * resized source. The single-pixel methods turn away positions outside the bitmap, and the others
 * walk rows of four-byte pixels. boxBlur and the scalers keep the size of this bitmap, which
 * decides how much of the source each pixel stands for. Where a method returns false, no pixel has
 * been changed.
 */
#include <algorithm>

#include "framework/qelLog.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelPixelMath.h"

// On false the four outputs keep the values the caller gave them.
bool qelBitmap::getPixel(int x, int y, uint8_t& red, uint8_t& green, uint8_t& blue,
                         uint8_t& alpha) const {
  if (!isUsable() || !inside(x, y)) return false;
  const uint8_t* p = pixel(x, y);
  red = p[QEL_PX_RED];
  green = p[QEL_PX_GREEN];
  blue = p[QEL_PX_BLUE];
  alpha = p[QEL_PX_ALPHA];
  return true;
}

bool qelBitmap::setPixel(int x, int y, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  if (!isUsable() || !inside(x, y)) return false;
  uint8_t* p = pixel(x, y);
  p[QEL_PX_RED] = red;
  p[QEL_PX_GREEN] = green;
  p[QEL_PX_BLUE] = blue;
  p[QEL_PX_ALPHA] = alpha;
  return true;
}

// Adds a share of the colour to the pixel and leaves its alpha alone; a negative factor darkens
// it.
bool qelBitmap::addToPixel(int x, int y, const wxColour& colour, float factor) {
  if (!isUsable() || !inside(x, y)) return false;
  uint8_t* p = pixel(x, y);
  // The product is cut to a whole number before it is added. Red 100 with factor 0.5 adds 50, and
  // the sum is then held within a byte, so 230 ends at 255.
  p[QEL_PX_RED] = qelClampIntByte(p[QEL_PX_RED] + qelTruncInt(colour.Red() * factor));
  p[QEL_PX_GREEN] = qelClampIntByte(p[QEL_PX_GREEN] + qelTruncInt(colour.Green() * factor));
  p[QEL_PX_BLUE] = qelClampIntByte(p[QEL_PX_BLUE] + qelTruncInt(colour.Blue() * factor));
  return true;
}

// Keeps the pixel's alpha, unlike setPixel.
void qelBitmap::setPixelColour(int x, int y, const wxColour& colour) {
  if (!isUsable() || !inside(x, y)) return;
  uint8_t* p = pixel(x, y);
  p[QEL_PX_RED] = colour.Red();
  p[QEL_PX_GREEN] = colour.Green();
  p[QEL_PX_BLUE] = colour.Blue();
}

void qelBitmap::fill(wxColour colour, bool opaque) {
  if (!isUsable()) return;
  for (int y = 0; y < m_iHeight; ++y) {
    uint8_t* p = row(y);
    for (int x = 0; x < m_iWidth; ++x, p += 4) {
      p[QEL_PX_BLUE] = colour.Blue();
      p[QEL_PX_GREEN] = colour.Green();
      p[QEL_PX_RED] = colour.Red();
      // Without opaque the alpha stays, so a shape held in the alpha channel is recoloured and not
      // lost.
      if (opaque) p[QEL_PX_ALPHA] = 255;
    }
  }
}

// Zeroes alpha too, which leaves the bitmap fully transparent.
void qelBitmap::clear() {
  if (!isUsable()) return;
  for (int y = 0; y < m_iHeight; ++y) std::fill_n(row(y), 4 * static_cast<size_t>(m_iWidth), 0);
}

void qelBitmap::scaleAlpha(float factor) {
  if (!isUsable()) return;
  for (int y = 0; y < m_iHeight; ++y) {
    uint8_t* p = row(y);
    for (int x = 0; x < m_iWidth; ++x, p += 4)
      p[QEL_PX_ALPHA] = qelTruncByte(p[QEL_PX_ALPHA] * factor);
  }
}

int qelBitmap::setAlpha(float factor) {
  // Worked out before the usability test, because the byte is returned even when there is no
  // bitmap to write to: 0.5 gives 127.
  uint8_t alpha = qelTruncByte(factor * 255.0f);
  if (!isUsable()) return alpha;
  for (int y = 0; y < m_iHeight; ++y) {
    uint8_t* p = row(y);
    for (int x = 0; x < m_iWidth; ++x, p += 4) p[QEL_PX_ALPHA] = alpha;
  }
  return alpha;
}

// Gives each pixel the mean of a square window in the source, with alpha averaged like the
// colours. The source has to be a different bitmap, as later windows would otherwise read pixels
// already blurred.
bool qelBitmap::boxBlur(const qelBitmap* source, int size) {
  if (!source || !source->isUsable() || !isUsable()) return false;
  if (source->m_iWidth != m_iWidth || source->m_iHeight != m_iHeight) return false;
  if (size <= 0) return true;
  // An odd size is centred on the pixel. An even one reaches one further up and left: size 4
  // covers x - 2 to x + 1.
  int half = size / 2;
  for (int y = 0; y < m_iHeight; ++y) {
    // Only the window's part inside the source counts; the rest is skipped.
    int64_t top = int64_t{y} - half;
    int y0 = static_cast<int>(std::max<int64_t>(top, 0));
    // The end is exclusive, and the 64-bit sum keeps a very large size from overflowing.
    int y1 = static_cast<int>(std::min<int64_t>(top + size, m_iHeight));
    for (int x = 0; x < m_iWidth; ++x) {
      int64_t left = int64_t{x} - half;
      int x0 = static_cast<int>(std::max<int64_t>(left, 0));
      int x1 = static_cast<int>(std::min<int64_t>(left + size, m_iWidth));
      uint64_t sum[4] = {0, 0, 0, 0};
      uint64_t count = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* s = source->pixel(x0, sy);
        for (int sx = x0; sx < x1; ++sx, s += 4) {
          for (int c = 0; c < 4; ++c) sum[c] += s[c];
          ++count;
        }
      }
      // The window holds at least its own pixel, since size - half is 1 or more; this only guards
      // the division.
      if (count == 0) continue;
      uint8_t* d = pixel(x, y);
      // Divides by the pixels really counted, so borders do not darken: with size 3 a corner is
      // the mean of four.
      for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(sum[c] / count);
    }
  }
  return true;
}

// Averages a block of source pixels for each pixel here, and fits width and height separately, so
// proportions may change.
bool qelBitmap::scaleAverageFrom(const qelBitmap* source) {
  if (!source || !source->isUsable() || !isUsable()) return false;
  // Returns before the ratios below would divide by zero.
  if (m_iWidth <= 0 || m_iHeight <= 0) return true;
  float rx = static_cast<float>(source->m_iWidth) / static_cast<float>(m_iWidth);
  float ry = static_cast<float>(source->m_iHeight) / static_cast<float>(m_iHeight);
  for (int y = 0; y < m_iHeight; ++y) {
    int fy = qelTruncInt(ry * static_cast<float>(y));
    // The block lies around the scaled position fy. With ry = 4 and y = 1, fy is 4 and rows 3 to 6
    // are read; at y = 0 the top is cut off and rows 0 to 2 remain. With ry = 1 exactly one row is
    // read.
    int ya = std::max(qelTruncInt(static_cast<float>(fy) + 1.0f - ry / 2.0f), 0);
    int yb = std::min(fy + qelTruncInt(ry / 2.0f), source->m_iHeight - 1);
    for (int x = 0; x < m_iWidth; ++x) {
      int fx = qelTruncInt(rx * static_cast<float>(x));
      int xa = std::max(qelTruncInt(static_cast<float>(fx) + 1.0f - rx / 2.0f), 0);
      int xb = std::min(fx + qelTruncInt(rx / 2.0f), source->m_iWidth - 1);
      uint64_t sum[3] = {0, 0, 0};
      uint64_t count = 0;
      for (int sy = ya; sy <= yb; ++sy)
        for (int sx = xa; sx <= xb; ++sx) {
          const uint8_t* s = source->pixel(sx, sy);
          for (int c = 0; c < 3; ++c) sum[c] += s[c];
          ++count;
        }
      uint8_t* d = pixel(x, y);
      // An empty block leaves the old colour in place.
      if (count > 0)
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(sum[c] / count);
      // The result is opaque throughout; the source alpha is not read.
      d[QEL_PX_ALPHA] = 255;
    }
  }
  return true;
}

// Gives the number of source pixels per destination pixel. Without a positive scale it takes the
// larger of the two ratios, so the whole source fits and keeps its proportions.
static float nearestStep(const qelBitmap& dest, const qelBitmap& source, float scale) {
  if (scale > 0.0f) return 1.0f / scale;
  return std::max(static_cast<float>(source.m_iHeight) / static_cast<float>(dest.m_iHeight),
                  static_cast<float>(source.m_iWidth) / static_cast<float>(dest.m_iWidth));
}

bool qelBitmap::scaleNearestFrom(const qelBitmap* source, float scale) {
  if (!source || !source->isUsable() || !isUsable()) return false;
  if (source->m_iWidth <= 0 || source->m_iHeight <= 0) return true;
  float step = nearestStep(*this, *source, scale);
  for (int y = 0; y < m_iHeight; ++y) {
    // Positions past the source repeat its last row. A 100 x 50 source in a 50 x 50 bitmap has
    // step 2, so rows 25 to 49 all read row 49.
    int sy = std::clamp(qelTruncInt(static_cast<float>(y) * step), 0, source->m_iHeight - 1);
    for (int x = 0; x < m_iWidth; ++x) {
      int sx = std::clamp(qelTruncInt(static_cast<float>(x) * step), 0, source->m_iWidth - 1);
      std::copy_n(source->pixel(sx, sy), 4, pixel(x, y));
    }
  }
  return true;
}

// Like scaleNearestFrom, but turned a quarter anticlockwise: rows here follow source columns from
// the right, and columns here follow source rows from the top.
bool qelBitmap::scaleNearestRotatedFrom(const qelBitmap* source, float scale) {
  if (!source || !source->isUsable() || !isUsable()) return false;
  if (source->m_iWidth <= 0 || source->m_iHeight <= 0) return true;
  float step = nearestStep(*this, *source, scale);
  float lastColumn = static_cast<float>(source->m_iWidth - 1);
  for (int y = 0; y < m_iHeight; ++y) {
    // With a source 10 wide and step 1, row 0 reads column 9 and row 9 reads column 0.
    int sx =
        std::clamp(qelTruncInt(lastColumn - static_cast<float>(y) * step), 0, source->m_iWidth - 1);
    for (int x = 0; x < m_iWidth; ++x) {
      int sy = std::clamp(qelTruncInt(static_cast<float>(x) * step), 0, source->m_iHeight - 1);
      std::copy_n(source->pixel(sx, sy), 4, pixel(x, y));
    }
  }
  return true;
}

// Shades n nested rings, strongest at the outside, adding topLeft and bottomRight to the colours.
// Negative amounts darken, and alpha is kept.
void qelBitmap::shadeEdges(int n, float topLeft, float bottomRight) {
  if (!isUsable() || n <= 0) return;
  auto shade = [](uint8_t* p, float amount) {
    for (int c = 0; c < 3; ++c) p[c] = qelTruncByte(p[c] + amount);
  };
  float fall = 1.0f / static_cast<float>(n);
  float g = 1.0f;
  // With n = 4 the rings get weights 1, 0.75, 0.5 and 0.25. Stopping at half the height keeps the
  // upper and lower rows from crossing.
  for (int k = 0; k < n && k < m_iHeight / 2; ++k, g -= fall) {
    // Each row is shorter by one pixel at both ends than the one outside it, so the corners meet
    // at a slant.
    for (int x = k; x <= m_iWidth - 1 - k; ++x) {
      shade(pixel(x, k), topLeft * g);
      shade(pixel(x, m_iHeight - 1 - k), bottomRight * g);
    }
  }
  // Starts again at full weight so that the columns fade like the rows.
  g = 1.0f;
  for (int k = 0; k < n && k < m_iWidth / 2; ++k, g -= fall) {
    for (int y = k; y <= m_iHeight - 2 - k; ++y) {
      shade(pixel(k, y), topLeft * g);
      shade(pixel(m_iWidth - 1 - k, y), bottomRight * g);
    }
  }
}

// Lays the image over a solid background. A value of 200 at alpha 51 over 100 gives about 120.
void qelBitmap::flattenOnto(wxColour background) {
  QEL_LOG(QEL_LOG_VERBOSE, "Background color is %d %d %d", background.Red(), background.Green(),
          background.Blue());
  if (!isUsable()) return;
  const float bg[3] = {static_cast<float>(background.Blue()),
                       static_cast<float>(background.Green()),
                       static_cast<float>(background.Red())};
  for (int y = 0; y < m_iHeight; ++y) {
    uint8_t* p = row(y);
    for (int x = 0; x < m_iWidth; ++x, p += 4) {
      float a = p[QEL_PX_ALPHA] / 255.0f;
      for (int c = 0; c < 3; ++c) p[c] = qelTruncByte(bg[c] * (1.0f - a) + p[c] * a);
      // Marks the pixel as finished: a second call finds alpha 255 and keeps the colour.
      p[QEL_PX_ALPHA] = 255;
    }
  }
}

// Moves the image left for positive n and right for negative n. The columns left behind keep their
// old pixels: with width 5 and n = 2, columns 0 to 2 take 2 to 4, while 3 and 4 stay.
void qelBitmap::shiftColumns(int n) {
  if (!isUsable() || n == 0) return;
  for (int y = 0; y < m_iHeight; ++y) {
    uint8_t* p = row(y);
    if (n > 0) {
      // Runs left to right so that each pixel is read before it is overwritten; the other
      // direction below runs backwards for the same reason.
      for (int64_t i = 0; i + n < m_iWidth; ++i) std::copy_n(p + 4 * (i + n), 4, p + 4 * i);
    } else {
      // Compared in 64 bits because the smallest int has no positive counterpart. A shift of the
      // full width or more copies nothing.
      int m = -static_cast<int64_t>(n) > m_iWidth ? m_iWidth : -n;
      for (int i = m_iWidth - 1; i - m >= 0; --i) std::copy_n(p + 4 * (i - m), 4, p + 4 * i);
    }
  }
}
