/*
 * Converts colours to the HSV form and back, and builds the adjusting functions on that round
 * trip: each changes one component and leaves wrapping and limiting to qelHsvToRgb. Mixing and
 * adding work directly on the RGB channels.
 */
#include "gui/skin/qelColour.h"

#include <algorithm>
#include <cmath>

#include "gui/skin/qelPixelMath.h"

// Finds the hue in sixths of a turn from the largest channel and the distances of the others from
// it. Pure red gives 5 + 1 = 6, hence hue 1, saturation 1 and stored value 0.5. Black and greys
// leave early, before a division by zero.
void qelRgbToHsv(wxColour colour, float* hue, float* saturation, float* value) {
  // Wider than single precision, except where the rounding is part of the result.
  double r = colour.Red() / 255.0, g = colour.Green() / 255.0, b = colour.Blue() / 255.0;
  double max = std::max({r, g, b}), min = std::min({r, g, b});
  if (max == 0.0) {
    *hue = 0.0f;
    *saturation = 1.0f;
    *value = 0.0f;
    return;
  }
  double s = (max - min) / max;
  if (s == 0.0) {
    *hue = 0.0f;
    *saturation = 0.0f;
    *value = static_cast<float>(max);
    return;
  }
  // The difference and the three distances are rounded to single precision; the
  // hue itself is rounded once, at the end.
  const double d = static_cast<float>(max - min);
  const double rp = static_cast<float>((max - r) / d);
  const double gp = static_cast<float>((max - g) / d);
  const double bp = static_cast<float>((max - b) / d);
  double h;
  if (r == max)
    h = (g == min) ? 5.0 + bp : 1.0 - gp;
  else if (g == max)
    h = (b == min) ? 1.0 + rp : 3.0 - bp;
  else
    h = (r == min) ? 3.0 + gp : 5.0 - rp;
  *hue = static_cast<float>(h / 6.0);
  *saturation = static_cast<float>(s);
  *value = static_cast<float>(max / (1.0 + s));
}

wxColour qelHsvToRgb(float h, float s, float v, float intensity) {
  // A hue that is no number reads as red; a far-off one is wrapped in one step, so
  // the whole-turn loops below stay short.
  if (!std::isfinite(h)) h = 0.0f;
  // Subtracting the floor keeps the fraction of a turn: -70.25 becomes 0.75.
  if (h > 64.0f || h < -64.0f) h -= std::floor(h);
  while (h > 1.0f) h -= 1.0f;
  while (h < 0.0f) h += 1.0f;
  s = std::max(std::min(s, 1.0f), 0.0f);
  v = std::max(std::min(v, 1.0f), 0.0f);
  // Undoes the stored form, making w the largest channel again.
  float w = v * (1.0f + s);
  // Picks the sixth of the turn, with f the position inside it. Hue 1 gives 6 and shares the case
  // of 0. Hue 0.5 with s = 1 and v = 0.5 gives i = 3, f = 0 and cyan.
  int i = qelTruncInt(6.0f * h);
  float f = 6.0f * h - static_cast<float>(i);
  float p = (1.0f - s) * w;
  float q = (1.0f - s * f) * w;
  float t = (1.0f - s * (1.0f - f)) * w;
  float red = 0.0f, green = 0.0f, blue = 0.0f;
  switch (i) {
    case 0:
    case 6:
      red = w;
      green = t;
      blue = p;
      break;
    case 1:
      red = q;
      green = w;
      blue = p;
      break;
    case 2:
      red = p;
      green = w;
      blue = t;
      break;
    case 3:
      red = p;
      green = q;
      blue = w;
      break;
    case 4:
      red = t;
      green = p;
      blue = w;
      break;
    case 5:
      red = w;
      green = p;
      blue = q;
      break;
    default:
      break;
  }
  return wxColour(qelTruncByte(red * 255.0f * intensity), qelTruncByte(green * 255.0f * intensity),
                  qelTruncByte(blue * 255.0f * intensity));
}

// The factor t is the share of the first colour: 200 and 100 at t = 0.25 give 125.
wxColour qelMixColours(wxColour first, wxColour second, float t) {
  float u = 1.0f - t;
  return wxColour(qelTruncByte(first.Red() * t + second.Red() * u),
                  qelTruncByte(first.Green() * t + second.Green() * u),
                  qelTruncByte(first.Blue() * t + second.Blue() * u));
}

wxColour qelAddColours(wxColour first, wxColour second, float factor) {
  return wxColour(qelTruncByte(first.Red() + second.Red() * factor),
                  qelTruncByte(first.Green() + second.Green() * factor),
                  qelTruncByte(first.Blue() + second.Blue() * factor));
}

// More saturation also raises the largest channel, because w = v * (1 + s). A grey has hue 0, so
// it turns reddish.
wxColour qelAdjustColour(wxColour colour, float amount) {
  float h, s, v;
  qelRgbToHsv(colour, &h, &s, &v);
  return qelHsvToRgb(h, s + amount, v);
}

wxColour qelShiftHue(wxColour colour, float amount) {
  float h, s, v;
  qelRgbToHsv(colour, &h, &s, &v);
  return qelHsvToRgb(h + amount, s, v);
}

// The amount applies to the stored value: taking 0.1 from pure red lowers its red channel from 1
// to 0.8.
wxColour qelShiftValue(wxColour colour, float amount) {
  float h, s, v;
  qelRgbToHsv(colour, &h, &s, &v);
  return qelHsvToRgb(h, s, v + amount);
}
