#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

class qelBitmap;

// Inverts every other pixel along the edge of a rectangle of the image: the dotted,
// inverting frame, drawn in software because inverting pens do nothing on GTK 3.
void qelInvertDottedFrame(qelBitmap& image, const wxRect& rect);

// Paints every other pixel along the edge in one colour: a dotted pen one pixel wide,
// drawn in software so it looks the same on every toolkit port.
void qelDrawDottedFrame(qelBitmap& image, const wxRect& rect, const wxColour& colour);
