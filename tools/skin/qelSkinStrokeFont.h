#pragma once

// The skin's lettering: upper-case letters, digits and a little punctuation drawn
// as strokes on a 4 x 6 grid. Drawn by the generator itself, so the pictures come
// out the same on every machine whatever fonts it has, and without a display.

#include <string>
#include <string_view>
#include <vector>

class qelSkinStrokeFont {
 public:
  struct Point {
    float x;
    float y;
  };
  using Stroke = std::vector<Point>;

  // The strokes of one character in grid units (x 0..4, y 0..6 from the top);
  // lower case reads as upper case, unknown characters as a blank.
  static std::vector<Stroke> glyph(char c);
  // Width of a text drawn with letters of the given cap height, in pixels.
  static float width(std::string_view text, float capHeight);
  // Horizontal step from one character to the next, in grid units.
  static constexpr float kAdvance = 5.6f;
};
