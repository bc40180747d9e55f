#pragma once

// A window manager draws a top-level window's title in a bold face between the window's
// icon and its buttons, and cuts the middle of a title that does not fit ("File... sts").
// A small window is therefore made at least as wide as its whole title needs.

#include <wx/string.h>

class wxTopLevelWindow;

class qelTitleFit {
 public:
  // Room for the frame's icon and its three buttons beside the title, in pixels.
  static constexpr int kFrameRoom = 112;

  // The least outer width that shows the title whole: the title in the bold form of the
  // system's font, plus the frame's room. 0 for an empty title.
  static int widthFor(const wxString& title);
  // Grows the window's least width (and its width, when it is narrower) to widthFor its title.
  static void widen(wxTopLevelWindow& window);
};
