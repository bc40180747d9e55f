/*
 * Tests candidate places by plain rectangle arithmetic and falls back to a clamped position, which
 * may cover a rectangle, when none passes.
 */
#include "gui/vsthost/qelEditorPlacement.h"

#include <algorithm>

namespace {

// The coordinate that keeps a span of length inside [start, start + room).
int heldOn(int at, int length, int start, int room) { return std::max(start, std::min(at, start + room - length)); }

}  // namespace

wxPoint qelEditorPlacement::clearOf(const wxSize& window, const wxRect& display,
                                    const std::vector<wxRect>& keepClear) {
  const int w = window.x;
  const int h = window.y;
  for (size_t i = 0; i < keepClear.size(); ++i) {
    const wxRect& r = keepClear[i];
    // An oversized window starts at the display's edge: length 1200 in a room of 1000 from 0 gives
    // -200, raised to 0.
    const int x = heldOn(r.x, w, display.x, display.width);
    const int y = heldOn(r.y, h, display.y, display.height);
    // GetBottom is the last row inside: top 100 and height 50 give 149, so the window starts at
    // 154.
    const wxPoint places[] = {{x, r.GetBottom() + 1 + kGap},
                              {x, r.y - kGap - h},
                              {r.GetRight() + 1 + kGap, y},
                              {r.x - kGap - w, y}};
    for (const wxPoint& at : places) {
      const wxRect placed(at, window);
      if (!display.Contains(placed)) continue;
      bool covers = false;
      // Starting at i gives up the earlier rectangles: the second round may cover the first.
      for (size_t k = i; k < keepClear.size(); ++k) covers = covers || placed.Intersects(keepClear[k]);
      if (!covers) return at;
    }
  }
  if (keepClear.empty())
    return {heldOn(display.x, w, display.x, display.width), heldOn(display.y, h, display.y, display.height)};
  const wxRect& last = keepClear.back();
  return {heldOn(last.x, w, display.x, display.width), heldOn(last.GetBottom() + 1 + kGap, h, display.y, display.height)};
}
