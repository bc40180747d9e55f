#pragma once

// The X11 window id of a top-level window, which a plug-in editor takes as the window to
// draw into. The window is realised first where it is not yet. Zero when there is none:
// no window, or a display that is not X11 (Wayland). GUI thread only.

#include <cstdint>

class wxWindow;

class qelX11WindowId {
 public:
  static uintptr_t of(wxWindow* window);
  // Whether the program draws on an X11 display; false under Wayland, or while a test
  // has said so.
  static bool displayIsX11();
  // For tests: act as though the display were not X11 (true) or as it is (false).
  static void pretendNoX11(bool pretend);
};
