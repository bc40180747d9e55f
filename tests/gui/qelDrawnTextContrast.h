#pragma once

// How well drawn text reads, judged on the pixels of a rendered face rather than on the
// colours the code asked for: pale strokes read as disabled even in the right colour.

#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelContrast.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <algorithm>
#include <functional>
#include <vector>

// The contrast against a plain background that the strongest tenth of the ink inside the
// area reaches (the pixels that differ from the background are the ink). The stems of
// legible text make up that tenth, its antialiased edges the rest; 1 when there is no ink.
inline double qelStemContrast(const qelBitmap& image, const wxRect& area, const wxColour& background) {
  std::vector<double> contrasts;
  for (int y = area.y; y <= area.GetBottom(); ++y)
    for (int x = area.x; x <= area.GetRight(); ++x) {
      uint8_t r = 0, g = 0, b = 0, a = 0;
      image.getPixel(x, y, r, g, b, a);
      const wxColour pixel(r, g, b);
      if (pixel != background) contrasts.push_back(qelContrastRatio(pixel, background));
    }
  if (contrasts.empty()) return 1.0;
  std::sort(contrasts.begin(), contrasts.end(), std::greater<>());
  return contrasts[contrasts.size() / 10];
}
