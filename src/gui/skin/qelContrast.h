#pragma once

// Legibility of text colours: the contrast ratio of two colours by their relative
// luminance (1 for equal colours, 21 for black on white), and a text colour that
// reads on a background.

#include <wx/colour.h>

// Contrast that small text needs to read well.
constexpr double kQelMinTextContrast = 4.5;

double qelRelativeLuminance(const wxColour& colour);
double qelContrastRatio(const wxColour& first, const wxColour& second);
// The text colour itself when it reads on the background; otherwise black or white,
// whichever reads better.
wxColour qelReadableTextColour(const wxColour& text, const wxColour& background);
