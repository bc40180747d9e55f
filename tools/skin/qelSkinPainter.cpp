/*
 * Draws shapes by visiting the pixels of a bounding box, measuring how far each pixel centre lies
 * from the shape's edge and turning that distance into coverage for blend(). blend() is the one
 * place that writes to the bitmap, and it clips, so shapes may run over the border. Steps
 * composite in call order, later ones over earlier ones. Pixel centres sit at +0.5, which is why
 * the loops add it to whole coordinates.
 */
#include "skin/qelSkinPainter.h"

#include <algorithm>
#include <cmath>

#include "skin/qelSkinStrokeFont.h"

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Coverage of a pixel centre at signed distance d from an edge (negative inside).
float coverage(float d) { return clamp01(0.5f - d); }

// Projects the point onto the segment and clamps to its ends, which gives strokes round caps. A
// segment of zero length would divide by zero, so t stays 0 and the result is the distance to that
// point; text() relies on this for dots.
float segmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len2 = dx * dx + dy * dy;
  const float t = len2 > 0.0f ? clamp01(((px - x0) * dx + (py - y0) * dy) / len2) : 0.0f;
  return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

// Signed distance to a rounded rectangle (negative inside).
float roundRectDistance(float px, float py, const wxRect& r, float radius) {
  // Measures against the rectangle shrunk by the radius, then takes the radius off again. For a 20
  // by 10 rectangle with radius 3, the centre gives qx = -7 and qy = -2, so the result is -2 - 3 =
  // -5, the distance to the nearest long side.
  const float hw = r.width / 2.0f, hh = r.height / 2.0f;
  const float cx = r.x + hw, cy = r.y + hh;
  const float qx = std::fabs(px - cx) - (hw - radius), qy = std::fabs(py - cy) - (hh - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace

void qelSkinPainter::blend(int x, int y, const wxColour& c, float a) {
  if (a <= 0.0f || x < 0 || y < 0 || x >= m_target.m_iWidth || y >= m_target.m_iHeight) return;
  // The colour's own alpha scales the coverage, so a half transparent colour at full coverage
  // blends at about one half.
  a = std::min(a, 1.0f) * (c.Alpha() / 255.0f);
  uint8_t* p = m_target.row(y) + 4 * x;
  const float da = p[3] / 255.0f;
  // Resulting alpha of source over destination. The colours are divided by it below because the
  // store holds straight alpha: half coverage over an empty pixel gives oa = 0.5 and the full
  // source colour, not a darkened one.
  const float oa = a + da * (1.0f - a);
  if (oa <= 0.0f) return;
  // The pixel's bytes run blue, green, red, alpha.
  const float src[3] = {c.Blue() / 255.0f, c.Green() / 255.0f, c.Red() / 255.0f};
  for (int i = 0; i < 3; ++i) {
    const float v = (src[i] * a + (p[i] / 255.0f) * da * (1.0f - a)) / oa;
    p[i] = static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f));
  }
  p[3] = static_cast<uint8_t>(std::lround(clamp01(oa) * 255.0f));
}

void qelSkinPainter::fillRect(const wxRect& r, const wxColour& c, float a) {
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) blend(x, y, c, a);
}

void qelSkinPainter::verticalGradient(const wxRect& r, const wxColour& top, const wxColour& bottom) {
  for (int y = r.y; y < r.y + r.height; ++y) {
    // A single row has no span to divide by and takes the top colour.
    const float t = r.height > 1 ? static_cast<float>(y - r.y) / static_cast<float>(r.height - 1) : 0.0f;
    const wxColour c = mix(top, bottom, t);
    for (int x = r.x; x < r.x + r.width; ++x) blend(x, y, c, 1.0f);
  }
}

float qelSkinPainter::noise(int x, int y, unsigned seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and large products still give
  // the same value everywhere.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the quotient cannot round up to 1.
  return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

void qelSkinPainter::brushedGrain(const wxRect& r, float amount, unsigned seed) {
  for (int y = r.y; y < r.y + r.height; ++y) {
    const float line = noise(0, y, seed) - 0.5f;
    for (int x = r.x; x < r.x + r.width; ++x) {
      // Long horizontal streaks: the row's tone plus a slowly drifting one.
      const float streak = noise(x / 23, y, seed + 1) - 0.5f;
      const float fine = noise(x, y, seed + 2) - 0.5f;
      // The weights add up to 1 and each term lies within half a unit of zero, so the coverage
      // stays at or below amount / 2: at most 0.025 for an amount of 0.05.
      const float v = (0.5f * line + 0.3f * streak + 0.2f * fine) * amount;
      blend(x, y, v > 0.0f ? *wxWHITE : *wxBLACK, std::fabs(v));
    }
  }
}

void qelSkinPainter::roundRect(const wxRect& r, float radius, const wxColour& c, float a) {
  for (int y = r.y - 1; y <= r.y + r.height; ++y)
    for (int x = r.x - 1; x <= r.x + r.width; ++x)
      blend(x, y, c, a * coverage(roundRectDistance(x + 0.5f, y + 0.5f, r, radius)));
}

void qelSkinPainter::bevel(const wxRect& r, float radius, const wxColour& light, const wxColour& dark, float a) {
  const float cx = r.x + r.width / 2.0f, cy = r.y + r.height / 2.0f;
  for (int y = r.y - 1; y <= r.y + r.height; ++y) {
    for (int x = r.x - 1; x <= r.x + r.width; ++x) {
      const float d = roundRectDistance(x + 0.5f, y + 0.5f, r, radius);
      // A line one pixel wide just inside the outline: full at d = -0.5, gone at d = -1.5 and d =
      // 0.5.
      const float edge = clamp01(1.0f - std::fabs(d + 0.5f));
      if (edge <= 0.0f) continue;
      // Which side of the diagonal through the centre the pixel lies on.
      const float side = ((x + 0.5f - cx) / r.width + (y + 0.5f - cy) / r.height);
      // Strength falls to 0.4 on the diagonal, where light turns to dark, and is full once side
      // reaches 0.3 either way, which softens the change at the two corners.
      blend(x, y, side < 0.0f ? light : dark, a * edge * std::min(1.0f, 0.4f + 2.0f * std::fabs(side)));
    }
  }
}

void qelSkinPainter::disc(float cx, float cy, float radius, const wxColour& c, float a) {
  // The extra pixel on each side takes in the antialiased rim, which reaches half a pixel past the
  // radius.
  for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y)
    for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x)
      blend(x, y, c, a * coverage(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius));
}

void qelSkinPainter::ring(float cx, float cy, float radius, float width, const wxColour& c, float a) {
  const float outer = radius + width / 2.0f;
  for (int y = static_cast<int>(cy - outer) - 1; y <= static_cast<int>(cy + outer) + 1; ++y)
    for (int x = static_cast<int>(cx - outer) - 1; x <= static_cast<int>(cx + outer) + 1; ++x) {
      // Distance from the ring's centre line less half its width, so it is negative within the
      // band.
      const float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius) - width / 2.0f;
      blend(x, y, c, a * coverage(d));
    }
}

void qelSkinPainter::shadedDisc(float cx, float cy, float radius, const wxColour& base, float light) {
  // The light's centre, up and to the left of the disc's own. The radius must be above zero, as
  // the shading divides by it.
  const float lx = cx - 0.35f * radius, ly = cy - 0.45f * radius;
  for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y)
    for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float cov = coverage(std::hypot(px - cx, py - cy) - radius);
      if (cov <= 0.0f) continue;
      const float glow = 1.0f - clamp01(std::hypot(px - lx, py - ly) / (1.6f * radius));
      const float rim = clamp01(std::hypot(px - cx, py - cy) / radius);
      // Brightness factor: a highlight that fades with the square of the distance, less a darker
      // rim. With light 0.7 the light's centre gets 0.55 + 0.7 - 0.08, about 1.17, so the base
      // colour is exceeded there and scale() has to clamp.
      const float f = 0.55f + light * glow * glow - 0.25f * rim * rim;
      blend(x, y, scale(base, f), cov);
    }
}

void qelSkinPainter::segment(float x0, float y0, float x1, float y1, float width, const wxColour& c, float a) {
  const float h = width / 2.0f + 1.0f;
  for (int y = static_cast<int>(std::min(y0, y1) - h); y <= static_cast<int>(std::max(y0, y1) + h); ++y)
    for (int x = static_cast<int>(std::min(x0, x1) - h); x <= static_cast<int>(std::max(x0, x1) + h); ++x)
      blend(x, y, c, a * coverage(segmentDistance(x + 0.5f, y + 0.5f, x0, y0, x1, y1) - width / 2.0f));
}

void qelSkinPainter::text(std::string_view s, float x, float y, float capHeight, const wxColour& c, Align align,
                          float weight) {
  // Glyph coordinates count in sixths of the cap height.
  const float unit = capHeight / 6.0f;
  const float w = qelSkinStrokeFont::width(s, capHeight);
  float left = align == Align::Left ? x : align == Align::Centre ? x - w / 2.0f : x - w;
  // At least one pixel before the weight applies, so small lettering does not fade: 7 high gives
  // 1, while 11 high with weight 1.2 gives about 1.72. strokeOf() in qelSkinPanelLayout.cpp
  // repeats this formula for its measurements, so both must change together.
  const float stroke = std::max(1.0f, capHeight * 0.13f) * weight;
  // The union of a character's strokes: each pixel takes its best coverage once.
  for (char ch : s) {
    const auto strokes = qelSkinStrokeFont::glyph(ch);
    const int x0 = static_cast<int>(left - stroke) - 1, x1 = static_cast<int>(left + 4.0f * unit + stroke) + 1;
    // Reaches 7 units down, one more than the cap height, to leave room for strokes below the base
    // line.
    const int y0 = static_cast<int>(y - stroke) - 1, y1 = static_cast<int>(y + 7.0f * unit + stroke) + 1;
    for (int py = y0; py <= y1 && !strokes.empty(); ++py)
      for (int px = x0; px <= x1; ++px) {
        float best = 1e9f;
        for (const auto& st : strokes)
          for (size_t i = 0; i + 1 < st.size() || (st.size() == 1 && i == 0); ++i) {
            const auto& p0 = st[i];
            const auto& p1 = st.size() == 1 ? st[i] : st[i + 1];
            // Keeps the nearest stroke. Blending each segment separately would cover the soft edge
            // pixels twice where strokes meet and leave dark joints.
            best = std::min(best, segmentDistance(px + 0.5f, py + 0.5f, left + p0.x * unit, y + p0.y * unit,
                                                  left + p1.x * unit, y + p1.y * unit));
          }
        blend(px, py, c, coverage(best - stroke / 2.0f));
      }
    left += qelSkinStrokeFont::kAdvance * unit;
  }
}

void qelSkinPainter::screw(float cx, float cy, float radius, float angle) {
  // The shadow goes first, offset down and right, so the head covers all but its rim; the slot
  // goes last.
  disc(cx + 0.6f, cy + 0.8f, radius + 0.6f, wxColour(0, 0, 0), 0.6f);
  shadedDisc(cx, cy, radius, wxColour(150, 150, 155), 0.7f);
  const float dx = std::cos(angle) * radius * 0.8f, dy = std::sin(angle) * radius * 0.8f;
  segment(cx - dx, cy - dy, cx + dx, cy + dy, std::max(1.0f, radius * 0.3f), wxColour(30, 30, 32), 0.9f);
}

void qelSkinPainter::dropShadow(const wxRect& r, float spread, float a) {
  for (int y = static_cast<int>(r.y - spread); y <= static_cast<int>(r.y + r.height + spread); ++y)
    for (int x = static_cast<int>(r.x - spread); x <= static_cast<int>(r.x + r.width + spread); ++x) {
      const float d = roundRectDistance(x + 0.5f, y + 0.5f, r, 2.0f);
      // Pixels whose centre is inside the rectangle are left alone. Outside, the shadow fades
      // linearly: with spread 4 and a = 0.6, a pixel 2 away gets 0.3. The spread must not be zero.
      if (d < 0.0f) continue;
      blend(x, y, *wxBLACK, a * (1.0f - clamp01(d / spread)));
    }
}

wxColour qelSkinPainter::mix(const wxColour& a, const wxColour& b, float t) {
  auto m = [t](int u, int v) { return static_cast<unsigned char>(std::lround(u + (v - u) * clamp01(t))); };
  return wxColour(m(a.Red(), b.Red()), m(a.Green(), b.Green()), m(a.Blue(), b.Blue()), m(a.Alpha(), b.Alpha()));
}

wxColour qelSkinPainter::scale(const wxColour& c, float factor) {
  // Clamped because factors above 1 can overflow a byte: 200 times 1.8 is 360 and becomes 255.
  // Alpha is not scaled.
  auto s = [factor](int v) { return static_cast<unsigned char>(std::clamp(std::lround(v * factor), 0L, 255L)); };
  return wxColour(s(c.Red()), s(c.Green()), s(c.Blue()), c.Alpha());
}
