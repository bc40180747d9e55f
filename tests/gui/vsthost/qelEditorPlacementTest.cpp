// Where a plug-in's editor window goes: clear of the host panel where it fits, else clear
// of the panel's EDITOR key, always on the display.

#include "gui/vsthost/qelEditorPlacement.h"

#include <gtest/gtest.h>

namespace {

// Runs clearOf over a table of window sizes and keep-clear rectangles on one fixed display and
// compares the returned top-left corner exactly.
const wxRect kDisplay(0, 0, 1280, 1024);

TEST(EditorPlacement, KeepsThePanelOrAtLeastTheKeyClear) {
  const wxRect panel(100, 300, 750, 128);
  const wxRect key(120, 340, 60, 24);
  constexpr int g = qelEditorPlacement::kGap;
  struct Case {
    const char* what;
    wxSize window;
    // The panel comes first and its key second: the loop below reads index 1 as the key.
    std::vector<wxRect> keepClear;
    wxPoint expected;
  };
  // Below a panel ending at 728, a 300 high window would pass 1024, so it goes above; a 600 wide
  // one at x 1000 is pulled back to 1280 - 600 = 680.
  const Case cases[] = {
      {"below the panel", {500, 400}, {panel, key}, {100, 428 + g}},
      {"above the panel: too tall below", {500, 300}, {wxRect(100, 600, 750, 128), wxRect(120, 640, 60, 24)},
       {100, 600 - g - 300}},
      {"right of the panel", {400, 1000}, {wxRect(0, 12, 750, 1000), wxRect(20, 500, 60, 24)}, {750 + g, 12}},
      {"clear of the key only", {900, 1000}, {wxRect(0, 0, 1280, 1024), wxRect(20, 500, 60, 24)}, {80 + g, 24}},
      {"held on the display", {600, 400}, {wxRect(1000, 100, 200, 64)}, {680, 164 + g}},
      {"nothing fits: below, held on", {1400, 1100}, {panel}, {0, 0}},
      {"nothing to keep clear", {300, 200}, {}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const wxPoint at = qelEditorPlacement::clearOf(c.window, kDisplay, c.keepClear);
    EXPECT_EQ(at, c.expected);
    // Shorter lists hold no key.
    if (c.keepClear.size() == 2) {
      EXPECT_FALSE(wxRect(at, c.window).Intersects(c.keepClear[1])) << "the key stays free";
    }
  }
}

}  // namespace
