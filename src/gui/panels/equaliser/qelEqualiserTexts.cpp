/*
 * Turns filter type numbers and equaliser readings into the short texts shown as tips.
 */
#include "gui/panels/equaliser/qelEqualiserTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

wxString qelEqTypeName(int32_t type) {
  switch (type) {
    case 1: return "Equalizer";
    case 2: case 8: case 10: return "Low shelf";
    case 3: case 9: case 11: return "High shelf";
    case 4: return "Low pass";
    case 5: return "High pass";
    case 6: return "Notch";
    case 7: return "Band pass";
    default: return "Error";
  }
}

namespace {
double bounded(float v) {
  // Tested before the clamp, which would hand NaN back unchanged and turn infinity into 1e9.
  if (!std::isfinite(v)) return 0.0;
  return std::clamp(static_cast<double>(v), -1e9, 1e9);  // a figure of at most ten digits
}
}  // namespace

wxString qelGraphicEqTip(float gainDb, float frequencyHz) {
  char text[64];
  // Both values at -1e9 give 33 characters, well within the 64-byte buffer.
  std::snprintf(text, sizeof text, "%.1f dB (%.0f Hz)", bounded(gainDb), bounded(frequencyHz));
  return wxString::FromUTF8(text);
}
