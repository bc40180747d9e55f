#pragma once

// Escape gives every top-level window of the program the answer of its own way out: the
// Cancel key where the window has one, otherwise what its close box does (a window
// without a close box, such as the about box, closes as its click does). The toolkit
// presses only a button with the standard Cancel id, and the window manager's close box
// has no key at all, so each window attaches this once, when it is made.

#include <wx/defs.h>

class wxTopLevelWindow;

class qelDialogEscape {
 public:
  // cancelKey: the id of the window's Cancel button; wxID_NONE (no Cancel button):
  // Escape closes the window as its close box does. The handler sees Escape wherever
  // the keyboard is inside the window (a text field included); other keys go on.
  static void attach(wxTopLevelWindow& window, wxWindowID cancelKey = wxID_NONE);
  // What Escape does to the window: presses the Cancel key when it is there, shown and
  // enabled, otherwise asks the window to close (its close handler may still refuse).
  static void answer(wxTopLevelWindow& window, wxWindowID cancelKey);
};
