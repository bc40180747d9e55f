/*
 * Measures a title in bold and raises a window's least width, and its width if narrower, to that
 * measure plus the frame's room.
 */
#include "gui/framework/modal/qelTitleFit.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <algorithm>

int qelTitleFit::widthFor(const wxString& title) {
  if (title.empty()) return 0;
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetWeight(wxFONTWEIGHT_BOLD);
  // A memory device context needs a bitmap selected into it before it can measure text; one pixel
  // is enough.
  wxBitmap probe(1, 1);
  wxMemoryDC dc(probe);
  dc.SetFont(font);
  return dc.GetTextExtent(title).GetWidth() + kFrameRoom;
}

void qelTitleFit::widen(wxTopLevelWindow& window) {
  const int least = widthFor(window.GetTitle());
  if (least <= 0) return;
  wxSize minimum = window.GetMinSize();
  if (minimum.x >= least) return;
  minimum.x = least;
  window.SetMinSize(minimum);
  const wxSize size = window.GetSize();
  if (size.x < least) window.SetSize(least, size.y);
}
