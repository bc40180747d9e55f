#pragma once

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

// A bevel frame drawn through a device context: light top and left lines, dark bottom
// and right lines (swapped when inverted), each the colour plus or minus 64. The
// context's pen is restored; an unset colour draws nothing.
void qelDrawBevelFrameOnDC(wxDC& dc, const wxRect& rect, bool inverted, const wxColour& colour);
