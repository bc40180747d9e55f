#pragma once

// A vertical scroll bar that always shows. GTK 3 otherwise overlays scroll bars that
// appear only while the pointer moves over them, so a list cut off at the bottom gives
// no sign that more of it lies below.

#include <wx/scrolwin.h>

void qelShowVerticalScrollBarAlways(wxScrolledWindow* window);
// Whether the window's vertical scroll bar is drawn beside its content, not overlaid.
bool qelVerticalScrollBarAlwaysShown(const wxWindow* window);
