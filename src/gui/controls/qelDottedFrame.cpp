/*
 * Draws dotted rectangles straight into an image's pixels. One helper lists the perimeter points
 * and keeps every second one; the two public functions then invert or paint exactly those points,
 * skipping those getPixel refuses.
 */
#include "gui/controls/qelDottedFrame.h"

#include "gui/skin/qelBitmap.h"

#include <vector>

namespace {
// Every other pixel of the perimeter, walked once around from the top-left corner.
std::vector<wxPoint> dottedEdge(const wxRect& rect) {
  std::vector<wxPoint> edge;
  if (rect.width < 1 || rect.height < 1) return edge;
  const int x0 = rect.x;
  const int y0 = rect.y;
  const int x1 = rect.x + rect.width - 1;
  const int y1 = rect.y + rect.height - 1;
  // Each corner belongs to one run only. A 3 x 3 rectangle gives 8 edge pixels, and the dots fall
  // on its four corners.
  for (int x = x0; x <= x1; ++x) edge.emplace_back(x, y0);
  for (int y = y0 + 1; y <= y1; ++y) edge.emplace_back(x1, y);
  // The extra conditions keep a rectangle one pixel high or wide from being walked back over
  // itself, which would list pixels twice and let inversions cancel.
  for (int x = x1 - 1; x >= x0 && y1 > y0; --x) edge.emplace_back(x, y1);
  for (int y = y1 - 1; y > y0 && x1 > x0; --y) edge.emplace_back(x0, y);
  std::vector<wxPoint> dots;
  for (size_t i = 0; i < edge.size(); i += 2) dots.push_back(edge[i]);
  return dots;
}
}  // namespace

void qelInvertDottedFrame(qelBitmap& image, const wxRect& rect) {
  for (const wxPoint& p : dottedEdge(rect)) {
    uint8_t r, g, b, a;
    if (image.getPixel(p.x, p.y, r, g, b, a)) image.setPixel(p.x, p.y, 255 - r, 255 - g, 255 - b, a);
  }
}

void qelDrawDottedFrame(qelBitmap& image, const wxRect& rect, const wxColour& colour) {
  for (const wxPoint& p : dottedEdge(rect)) {
    uint8_t r, g, b, a;
    if (image.getPixel(p.x, p.y, r, g, b, a)) image.setPixel(p.x, p.y, colour.Red(), colour.Green(), colour.Blue(), 255);
  }
}
