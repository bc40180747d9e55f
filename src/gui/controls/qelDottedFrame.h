#pragma once

#include <wx/gdicmn.h>

class qelBitmap;

// Inverts every other pixel along the edge of a rectangle of the image: the dotted,
// inverting frame, drawn in software because inverting pens do nothing on GTK 3.
void qelInvertDottedFrame(qelBitmap& image, const wxRect& rect);
