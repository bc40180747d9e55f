#pragma once

// Breaks a box's text into lines of a readable width, as the desktop's own boxes do: a
// long note or a long file name never makes a box as wide as the screen.

#include <wx/string.h>

#include <functional>

class wxDC;

class qelMessageWrap {
 public:
  // The widest line a box shows, in screen pixels (the desktop's boxes wrap near it).
  static constexpr int kReadableWidth = 450;

  // Lines no wider than width as measure gives it: broken at spaces, but never between a
  // number and its unit ("48000 Hz", "-32 dB"); a word wider than
  // the width is broken after its last '/' that fits, else between characters. The
  // text's own line breaks stay.
  static wxString wrap(const wxString& text, int width, const std::function<int(const wxString&)>& measure);
  // Measured in the device context's font.
  static wxString wrap(const wxString& text, int width, wxDC& dc);
  // The width to wrap at so that no word is broken: least, or the widest word where that
  // is wider (a long path stays whole on its own line), but never more than most.
  static int widthForWords(const wxString& text, int least, int most,
                           const std::function<int(const wxString&)>& measure);
};
