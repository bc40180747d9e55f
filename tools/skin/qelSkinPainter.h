#pragma once

// Drawing steps of the skin generator on the program's own bitmaps: antialiased
// shapes by distance, strokes, lettering, gradients and textures. Every step is
// plain arithmetic on the pixel store, so the same input always gives the same
// bytes.

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <string_view>

#include "gui/skin/qelBitmap.h"

class qelSkinPainter {
 public:
  enum class Align { Left, Centre, Right };

  explicit qelSkinPainter(qelBitmap& target) : m_target(target) {}

  // Composites a colour over one pixel with coverage a (0..1), keeping straight alpha.
  void blend(int x, int y, const wxColour& c, float a);
  void fillRect(const wxRect& r, const wxColour& c, float a = 1.0f);
  void verticalGradient(const wxRect& r, const wxColour& top, const wxColour& bottom);
  // Fine horizontal grain like brushed metal, from a fixed seed.
  void brushedGrain(const wxRect& r, float amount, unsigned seed);
  void roundRect(const wxRect& r, float radius, const wxColour& c, float a = 1.0f);
  // A rounded frame: light along the top and left, dark along the bottom and right.
  void bevel(const wxRect& r, float radius, const wxColour& light, const wxColour& dark, float a = 1.0f);
  void disc(float cx, float cy, float radius, const wxColour& c, float a = 1.0f);
  void ring(float cx, float cy, float radius, float width, const wxColour& c, float a = 1.0f);
  // A lit sphere-like disc: brighter towards the upper left.
  void shadedDisc(float cx, float cy, float radius, const wxColour& base, float light);
  void segment(float x0, float y0, float x1, float y1, float width, const wxColour& c, float a = 1.0f);
  // Lettering with its cap line at y; x is the left edge, the centre or the right edge.
  void text(std::string_view s, float x, float y, float capHeight, const wxColour& c, Align align = Align::Left,
            float weight = 1.0f);
  // A slotted screw head.
  void screw(float cx, float cy, float radius, float angle);
  // A dark shadow that fades out around a rectangle.
  void dropShadow(const wxRect& r, float spread, float a);

  static wxColour mix(const wxColour& a, const wxColour& b, float t);
  static wxColour scale(const wxColour& c, float factor);
  // A fixed pseudo-random value in [0, 1) for a position and a seed.
  static float noise(int x, int y, unsigned seed);

 private:
  qelBitmap& m_target;
};
