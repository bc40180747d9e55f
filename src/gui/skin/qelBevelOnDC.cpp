/*
 * Draws a one-pixel bevel just inside a rectangle, deriving both edge colours from one base colour
 * and swapping them for a sunken look.
 */
#include "gui/skin/qelBevelOnDC.h"

#include <wx/pen.h>

#include "gui/skin/qelColour.h"

void qelDrawBevelFrameOnDC(wxDC& dc, const wxRect& rect, bool inverted, const wxColour& colour) {
  if (!colour.IsOk()) return;
  wxColour light = qelAddColours(colour, wxColour(64, 64, 64), 1.0f);
  wxColour dark = qelAddColours(colour, wxColour(64, 64, 64), -1.0f);
  if (inverted) std::swap(light, dark);
  wxPen saved = dc.GetPen();
  int left = rect.x, top = rect.y, right = rect.x + rect.width - 1,
      bottom = rect.y + rect.height - 1;
  dc.SetPen(wxPen(light, 1, wxPENSTYLE_SOLID));
  dc.DrawLine(left, top, right, top);
  dc.DrawLine(left, top, left, bottom);
  dc.SetPen(wxPen(dark, 1, wxPENSTYLE_SOLID));
  // DrawLine leaves out its end point, hence the + 1: with x 10 and width 5, this line covers 10
  // to 14.
  dc.DrawLine(left, bottom, right + 1, bottom);
  dc.DrawLine(right, top, right, bottom + 1);
  dc.SetPen(saved);
}
