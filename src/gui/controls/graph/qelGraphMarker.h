#pragma once

#include <wx/string.h>

// A text pinned to a point of a graph (axis set 0 or 1), or a legend entry without
// a point (any other axis set). An empty text marks the slot free.
struct qelGraphMarker {
  float fX = 0.0f;
  float fY = 0.0f;
  wxString sText;
  int iAxisSet = 0;
};
