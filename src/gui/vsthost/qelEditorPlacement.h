#pragma once

// Where a plug-in's editor window goes: clear of the rectangles it must not cover (the
// host panel, then the key that opens and closes it), on the display. Screen coordinates.

#include <wx/gdicmn.h>

#include <vector>

class qelEditorPlacement {
 public:
  // Room left between the window and what it keeps clear of.
  static constexpr int kGap = 4;

  // For each rectangle in turn (the widest first): below it, above, right of it, left of
  // it; the first place where the window lies wholly on the display and covers neither
  // that rectangle nor any after it wins. Where none does, below the last rectangle, held
  // on the display.
  static wxPoint clearOf(const wxSize& window, const wxRect& display, const std::vector<wxRect>& keepClear);
};
