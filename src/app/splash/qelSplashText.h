#pragma once

#include <wx/colour.h>

#include <string>
#include <vector>

class qelBitmap;

// The parts of the splash window that need no window: text colour, wrapping and
// the style markers of a status line.
namespace qelSplashText {

// Dark text in the image's own hue on a bright image, light text on a dark one.
wxColour textColour(const qelBitmap& image);

// Breaks a text into lines of at most about `limit` characters (UTF-8 characters,
// never split), at a space where one is.
std::vector<std::string> wrap(const std::string& text, int limit);

struct LineStyle {
  std::string text;  // the line without its markers
  int pixelHeight = 12;
  bool bold = false;
};
// "(BOLD)", "(+1)", "(+2)", "(-1)" and "(-2)" anywhere in the line.
LineStyle lineStyle(const std::string& line);

}  // namespace qelSplashText
