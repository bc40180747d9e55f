/*
 * Undoes the sRGB curve per channel, weights the channels into a luminance, and compares two
 * luminances to choose a legible text colour.
 */
#include "gui/skin/qelContrast.h"

#include <wx/gdicmn.h>

#include <algorithm>
#include <cmath>

namespace {

double linear(unsigned char channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double qelRelativeLuminance(const wxColour& colour) {
  return 0.2126 * linear(colour.Red()) + 0.7152 * linear(colour.Green()) + 0.0722 * linear(colour.Blue());
}

double qelContrastRatio(const wxColour& first, const wxColour& second) {
  const double a = qelRelativeLuminance(first), b = qelRelativeLuminance(second);
  // The order of the colours does not matter, and the added 0.05 keeps the divisor above zero for
  // black.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

wxColour qelReadableTextColour(const wxColour& text, const wxColour& background) {
  if (qelContrastRatio(text, background) >= kQelMinTextContrast) return text;
  return qelContrastRatio(*wxBLACK, background) >= qelContrastRatio(*wxWHITE, background) ? *wxBLACK : *wxWHITE;
}
