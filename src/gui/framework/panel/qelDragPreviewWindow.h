#pragma once

// The picture of a dragged module panel, shown in a borderless window of its own over
// the column. The column itself is never drawn on during a drag (a client DC of the
// main window neither reads back nor lasts on GTK 3), so nothing of the preview is left
// on it when the window goes.

#include <wx/bitmap.h>
#include <wx/popupwin.h>

class qelBitmap;

class qelDragPreviewWindow : public wxPopupWindow {
 public:
  explicit qelDragPreviewWindow(wxWindow* parent);
  // Shows the picture with its top-left corner at a screen position.
  void showAt(const qelBitmap& picture, const wxPoint& screenPosition);

 private:
  void OnPaint(wxPaintEvent& event);

  wxBitmap m_picture;
};
