/*
 * Draws points, lines, frames, rectangles, a corner fade and a vertical bar straight into the
 * pixels, and reads back an average colour. Drawing changes the three colour bytes and leaves
 * alpha alone, except in fillCornerFade, which writes both. Soft edges come from blend, whose
 * weight is the share of the new colour. drawBevelFrame and drawFrame share frameEdges, while
 * shadeBevel lays out its own edges; all three step along them with walkEdge, which hands a
 * changing weight to a callback.
 */
#include <algorithm>
#include <cmath>

#include "framework/qelLog.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelPixelMath.h"

namespace {

// Blends one colour (blue, green, red) into a pixel with weight k.
inline void blend(uint8_t* p, const float colour[3], float k) {
  // With k = 0.25, a colour value of 200 over 100 gives 125; k = 0 leaves the pixel as it is.
  for (int c = 0; c < 3; ++c) p[c] = qelTruncByte(colour[c] * k + p[c] * (1.0f - k));
}

inline void setColour(uint8_t* p, const wxColour& colour) {
  p[QEL_PX_BLUE] = colour.Blue();
  p[QEL_PX_GREEN] = colour.Green();
  p[QEL_PX_RED] = colour.Red();
}

// The order must match the bytes of a pixel, because blend pairs colour[c] with p[c].
void bgr(const wxColour& colour, float out[3]) {
  out[0] = colour.Blue();
  out[1] = colour.Green();
  out[2] = colour.Red();
}

// One edge of a frame: positions from..to (inclusive) along a row or a column.
// Positions before 0 are skipped without a step of the weight; the first position at
// or beyond the limit ends the edge.
template <typename Draw>
void walkEdge(int64_t from, int64_t to, int64_t limit, float t, float step, Draw draw) {
  // The limit is exclusive and the end inclusive. Positions are 64-bit so that sums of rectangle
  // fields cannot overflow before they are cut to the bitmap.
  int64_t last = std::min(to, limit - 1);
  // With from = -3 the first position drawn is 0, and it still gets the starting weight.
  for (int64_t i = std::max<int64_t>(from, 0); i <= last; ++i) {
    draw(static_cast<int>(i), t);
    t += step;
  }
}

}  // namespace

// Spreads one point over the 2x2 pixels around it, with weights that add up to the opacity.
void qelBitmap::plotPoint(float x, float y, float red, float green, float blue, float opacity) {
  // Tested before the casts below, since converting NaN or infinity to int is undefined.
  if (!isUsable() || !std::isfinite(x) || !std::isfinite(y)) return;
  // Positions down to -1 are let through because their right or lower neighbours may still be
  // inside: x = -0.25 gives ix = -1 and fx = 0.75, so column 0 gets three quarters of the weight.
  if (x < -1.0f || y < -1.0f || x >= static_cast<float>(m_iWidth) ||
      y >= static_cast<float>(m_iHeight))
    return;
  const float colour[3] = {blue, green, red};
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  const int px[4] = {ix, ix, ix + 1, ix + 1};
  const int py[4] = {iy, iy + 1, iy, iy + 1};
  // For x = 2.25 and y = 3.5 the left two pixels get 0.375 each and the right two 0.125 each,
  // times the opacity.
  const float k[4] = {(1.0f - fx) * (1.0f - fy) * opacity, (1.0f - fx) * fy * opacity,
                      fx * (1.0f - fy) * opacity, fx * fy * opacity};
  // Unlike the line's inner loop, a single point checks each neighbour.
  for (int n = 0; n < 4; ++n)
    if (inside(px[n], py[n])) blend(pixel(px[n], py[n]), colour, k[n]);
}

// Walks from the first end in steps of length one and spreads each step over four pixels, as
// plotPoint does.
void qelBitmap::drawLine(float x0, float y0, float x1, float y1, wxColour colour, float opacity) {
  if (!isUsable()) return;
  float dx = x1 - x0, dy = y1 - y0;
  float length = std::sqrt(dx * dx + dy * dy);
  // Also turns away ends so far apart that the squared length overflows to infinity.
  if (!std::isfinite(length) || !std::isfinite(x0) || !std::isfinite(y0)) return;
  int n = qelTruncInt(length);
  float remainder = length - static_cast<float>(n);
  // A zero length makes these steps NaN, but then n is 0: the single step uses x0 and y0 with
  // weight 0, and the loop ends before the steps matter.
  float stepX = dx / length, stepY = dy / length;
  float w = opacity;
  float col[3];
  bgr(colour, col);
  float right = static_cast<float>(m_iWidth - 1), bottom = static_cast<float>(m_iHeight - 1);
  float x = x0, y = y0;
  for (int i = 0; i <= n; ++i) {
    if (i == n) w = w * remainder;
    // Strict bounds keep all four neighbours inside the bitmap.
    if (0.0f < x && x < right && 0.0f < y && y < bottom) {
      // Both values are above zero here, so the cast rounds down as floor would.
      int ix = static_cast<int>(x), iy = static_cast<int>(y);
      float fx = x - ix, fy = y - iy;
      blend(pixel(ix, iy), col, (1.0f - fx) * (1.0f - fy) * w);
      blend(pixel(ix, iy + 1), col, (1.0f - fx) * fy * w);
      blend(pixel(ix + 1, iy), col, fx * (1.0f - fy) * w);
      blend(pixel(ix + 1, iy + 1), col, fx * fy * w);
    }
    x += stepX;
    y += stepY;
    if (i == n) break;  // n may be the largest int
  }
}

// The array holds count pairs of x and y. Neighbouring points are joined, but the last is not
// joined to the first.
void qelBitmap::drawPolyline(int count, const float* points, wxColour colour, float opacity,
                             int offsetX, int offsetY) {
  if (count <= 1 || !points) {
    QEL_LOG(QEL_LOG_WARNING, "Need more than 1 point to draw a line. Duh.");
    return;
  }
  float ox = static_cast<float>(offsetX), oy = static_cast<float>(offsetY);
  for (int i = 1; i < count; ++i)
    drawLine(ox + points[2 * (i - 1)], oy + points[2 * (i - 1) + 1], ox + points[2 * i],
             oy + points[2 * i + 1], colour, opacity);
}

// The corners are written twice, which does no harm because the colour is set, not blended.
void qelBitmap::drawBorder(wxColour colour) {
  if (!isUsable() || m_iWidth <= 0 || m_iHeight <= 0) return;
  for (int x = 0; x < m_iWidth; ++x) setColour(pixel(x, 0), colour);
  for (int x = 0; x < m_iWidth; ++x) setColour(pixel(x, m_iHeight - 1), colour);
  for (int y = 0; y < m_iHeight; ++y) setColour(pixel(0, y), colour);
  for (int y = 0; y < m_iHeight; ++y) setColour(pixel(m_iWidth - 1, y), colour);
}

// right and bottom are exclusive: left 2 and right 5 fill columns 2, 3 and 4.
void qelBitmap::fillRect(wxColour colour, int left, int top, int right, int bottom, int clipLeft,
                         int clipTop, int clipRight, int clipBottom) {
  if (!isUsable()) return;
  int64_t x = left, y = top, w = int64_t{right} - left, h = int64_t{bottom} - top;
  // Moving the start to 0 must also shorten the width. left = -3 and right = 5 give w = 8, then 5,
  // so columns 0 to 4 are filled.
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  if (y + h >= m_iHeight) h = m_iHeight - y;
  if (x + w >= m_iWidth) w = m_iWidth - x;
  if (w <= 0 || h <= 0) return;
  int64_t endX = x + w, endY = y + h;
  // -1 means no limit on that side. Each limit can only move an edge inwards, so the area stays
  // within the bounds found above.
  if (clipLeft != -1 && x < clipLeft) x = clipLeft;
  if (clipTop != -1 && y < clipTop) y = clipTop;
  if (clipRight != -1 && clipRight < endX) endX = clipRight;
  if (clipBottom != -1 && clipBottom < endY) endY = clipBottom;
  for (int64_t r = y; r < endY; ++r)
    for (int64_t c = x; c < endX; ++c)
      setColour(pixel(static_cast<int>(c), static_cast<int>(r)), colour);
}

// The frame edges, in drawing order: top, bottom (one row above the last row), left, right.
// The caller's colours are given per edge as a function of the pixel and the weight.
template <typename Light, typename Dark>
static void frameEdges(qelBitmap& bitmap, const wxRect& rect, Light light, Dark dark) {
  int W = bitmap.m_iWidth, H = bitmap.m_iHeight;
  if (!bitmap.isUsable() || W <= 0 || H <= 0) return;
  int64_t x = rect.x, y = rect.y, width = rect.width, height = rect.height;
  int64_t top = y, bottom = y + height - 1, left = x, right = x + width - 1;
  // The side edges start at the first visible row, and their fade is spread over the rows from
  // there on.
  int64_t yc = std::clamp<int64_t>(y, 0, H - 1);
  float widthStep = 0.5f / static_cast<float>(width);
  // The edge stops one short of the right column. With x = 10 and width = 20 it covers columns 10
  // to 28, and its weight falls from 1.0 to 0.55. A width below 2 draws no horizontal edge, so the
  // step worked out for width 0 is never used.
  if (top >= 0 && top < H && left <= right - 1)
    walkEdge(left, right - 1, W, 1.0f, -widthStep,
             [&](int c, float t) { light(bitmap.row(static_cast<int>(top)) + 4 * c, t); });
  int64_t lower = y + height - 2;
  // The last row is tested as well as the row drawn: if it lies below the bitmap, the lower edge
  // is left out even where its own row is visible.
  if (bottom >= 0 && bottom < H && lower >= 0 && left <= right - 1)
    walkEdge(left, right - 1, W, 0.5f, widthStep,
             [&](int c, float t) { dark(bitmap.row(static_cast<int>(lower)) + 4 * c, t); });
  int64_t n = bottom - yc + 1;
  // Past this point n is at least 2, so the division is sound. With y = -10 and height = 30,
  // bottom is 19, yc is 0 and n is 20.
  if (yc > bottom - 1) return;
  float heightStep = 0.5f / static_cast<float>(n);
  // Drawn after the horizontal edges, so the left edge decides the pixel it shares with the lower
  // one.
  if (left >= 0 && left < W)
    walkEdge(yc, bottom - 1, H, 1.0f, -heightStep,
             [&](int r, float t) { light(bitmap.row(r) + 4 * left, t); });
  if (right >= 0 && right < W)
    walkEdge(yc, bottom - 1, H, 0.5f, heightStep,
             [&](int r, float t) { dark(bitmap.row(r) + 4 * right, t); });
}

void qelBitmap::drawBevelFrame(const wxRect& rect, wxColour colour, bool inverted) {
  float base[3], light[3], dark[3];
  bgr(colour, base);
  for (int c = 0; c < 3; ++c) {
    light[c] = qelTruncByte(base[c] + 64.0f);
    dark[c] = qelTruncByte(base[c] - 64.0f);
  }
  // Must come before shade() is used below, which keeps pointers to the two arrays. Swapping puts
  // the dark colour at the top and left.
  if (inverted) std::swap(light, dark);
  auto shade = [&base](const float* edge) {
    return [&base, edge](uint8_t* p, float t) {
      // The old pixel is not read: the result lies between base and edge colour. Base 100 and
      // light 164 give 164 at weight 1 and 132 at 0.5.
      for (int c = 0; c < 3; ++c) p[c] = qelTruncByte(base[c] * (1.0f - t) + edge[c] * t);
    };
  };
  frameEdges(*this, rect, shade(light), shade(dark));
}

// Passes one callback for both kinds of edge and ignores the weight, so it covers the same pixels
// as drawBevelFrame in a flat colour.
void qelBitmap::drawFrame(const wxRect& rect, wxColour colour) {
  auto paint = [&colour](uint8_t* p, float) { setColour(p, colour); };
  frameEdges(*this, rect, paint, paint);
}

// Changes the pixels already there instead of painting over them: darker at the top and left,
// lighter at the bottom and right. A negative amount reverses this. Pixels shared by two edges are
// changed by both.
void qelBitmap::shadeBevel(const wxRect& rect, int amount) {
  if (!isUsable() || m_iWidth <= 0 || m_iHeight <= 0) return;
  int64_t x = rect.x, y = rect.y, w = rect.width, h = rect.height;
  float a = static_cast<float>(amount);
  auto darken = [a](uint8_t* p, float t) {
    int d = qelTruncInt(a * t);
    for (int c = 0; c < 3; ++c) p[c] = qelClampIntByte(p[c] - d);
  };
  auto lighten = [a](uint8_t* p, float t) {
    int d = qelTruncInt(a * t);
    for (int c = 0; c < 3; ++c) p[c] = qelClampIntByte(p[c] + d);
  };
  auto rowInside = [this](int64_t r) { return r >= 0 && r < m_iHeight; };
  auto columnInside = [this](int64_t c) { return c >= 0 && c < m_iWidth; };
  if (x <= x + w - 2) {
    // Entered only for a width of 2 or more, so the divisor is at least 3.
    float step = 0.5f / static_cast<float>(w + 1);
    if (rowInside(y))
      walkEdge(x, x + w - 2, m_iWidth, 1.0f, -step,
               [&](int c, float t) { darken(pixel(c, static_cast<int>(y)), t); });
    if (rowInside(y + h - 2))
      walkEdge(x, x + w - 2, m_iWidth, 0.5f, step,
               [&](int c, float t) { lighten(pixel(c, static_cast<int>(y + h - 2)), t); });
  }
  if (y <= y + h - 2) {
    float step = 0.5f / static_cast<float>(h + 1);
    if (columnInside(x))
      walkEdge(y, y + h - 2, m_iHeight, 1.0f, -step,
               [&](int r, float t) { darken(pixel(static_cast<int>(x), r), t); });
    if (columnInside(x + w - 1))
      walkEdge(y, y + h - 2, m_iHeight, 0.5f, step,
               [&](int r, float t) { lighten(pixel(static_cast<int>(x + w - 1), r), t); });
  }
}

// Sets one colour everywhere and lets alpha fall with the distance from the top left pixel,
// reaching 0 at the length of the shorter side. With a shorter side of 20, pixel (3, 4) is 5 away
// and gets alpha 191.
void qelBitmap::fillCornerFade(wxColour colour) {
  if (!isUsable()) return;
  float radius = static_cast<float>(std::min(m_iWidth, m_iHeight));
  for (int y = 0; y < m_iHeight; ++y) {
    for (int x = 0; x < m_iWidth; ++x) {
      float fx = static_cast<float>(x), fy = static_cast<float>(y);
      float d = std::clamp(std::sqrt(fx * fx + fy * fy) / radius, 0.0f, 1.0f);
      uint8_t* p = pixel(x, y);
      setColour(p, colour);
      p[QEL_PX_ALPHA] = qelTruncByte((1.0f - d) * 255.0f);
    }
  }
}

wxColour qelBitmap::averageColour(int x, int y, int radius) const {
  // Magenta marks a bitmap that has no pixels to read.
  if (!isUsable() || m_iWidth <= 0 || m_iHeight <= 0) return wxColour(255, 0, 255);
  if (radius < 2) {
    // A point outside the bitmap reads its nearest edge pixel.
    const uint8_t* p = pixel(std::clamp(x, 0, m_iWidth - 1), std::clamp(y, 0, m_iHeight - 1));
    return wxColour(p[QEL_PX_RED], p[QEL_PX_GREEN], p[QEL_PX_BLUE]);
  }
  // Widened before the radius is applied, so a large radius cannot overflow.
  int64_t x0 = std::max<int64_t>(int64_t{x} - radius, 0);
  int64_t x1 = std::min<int64_t>(int64_t{x} + radius, m_iWidth - 1);
  int64_t y0 = std::max<int64_t>(int64_t{y} - radius, 0);
  int64_t y1 = std::min<int64_t>(int64_t{y} + radius, m_iHeight - 1);
  float sum[3] = {0.0f, 0.0f, 0.0f};
  float weights = 0.0f;
  for (int64_t r = y0; r <= y1; ++r) {
    for (int64_t c = x0; c <= x1; ++c) {
      const uint8_t* p = pixel(static_cast<int>(c), static_cast<int>(r));
      // With radius 2 well inside the bitmap, the 24 neighbours weigh 3 together, so the centre
      // makes up a quarter of the result.
      float weight = (c == x && r == y) ? 1.0f : 0.125f;
      for (int k = 0; k < 3; ++k) sum[k] += weight * p[k];
      weights += weight;
    }
  }
  // A window wholly outside the bitmap has no pixels; black is returned before the division.
  if (weights == 0.0f) return wxColour(0, 0, 0);
  // The sums are in byte order, so red is the last of them.
  return wxColour(qelTruncByte(sum[2] / weights), qelTruncByte(sum[1] / weights),
                  qelTruncByte(sum[0] / weights));
}

// Draws a solid bar from a to b in one column, with a fading tail from a up to c and another from
// b down to d.
void qelBitmap::drawVerticalSpan(wxColour colour, int x, float a, float b, float c, float d) {
  if (!isUsable() || x < 0 || x >= m_iWidth) return;
  if (!(a <= b)) std::swap(a, b);
  float col[3];
  bgr(colour, col);
  for (int y = 0; y < m_iHeight; ++y) {
    float top = static_cast<float>(y), centre = top + 0.5f;
    // Coverage of the row by the bar itself, which antialiases its two ends.
    float k = std::max(0.0f, std::min(top + 1.0f, b) - std::max(top, a));
    // Without c < a there is no upper tail and no division by zero. With c = 0 and a = 4, row 1
    // has its centre at 1.5 and gets weight 0.375. The larger of bar and tail wins, so the two do
    // not add up.
    if (c < a && centre > c && centre < a) k = std::max(k, (centre - c) / (a - c));
    if (d > b && centre > b && centre < d) k = std::max(k, (d - centre) / (d - b));
    if (k > 0.0f) blend(pixel(x, y), col, std::min(k, 1.0f));
  }
}
