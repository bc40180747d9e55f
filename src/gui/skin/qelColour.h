#pragma once

// Colour functions in the program's HSV form: hue a fraction of a turn (red at 0
// and 1), saturation (max - min) / max, stored value max / (1 + saturation).
// Every conversion back multiplies the stored value by (1 + saturation).

#include <wx/colour.h>

void qelRgbToHsv(wxColour colour, float* hue, float* saturation, float* value);
wxColour qelHsvToRgb(float hue, float saturation, float value, float intensity = 1.0f);
wxColour qelMixColours(wxColour first, wxColour second, float t);
wxColour qelAdjustColour(wxColour colour, float amount);
wxColour qelAddColours(wxColour first, wxColour second, float factor);
wxColour qelShiftHue(wxColour colour, float amount);
wxColour qelShiftValue(wxColour colour, float amount);
