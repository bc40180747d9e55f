/*
 * Looks each handler up before adding it, so repeated calls add nothing.
 */
#include "gui/skin/qelImageHandlers.h"

#include <wx/image.h>

void qelEnsureImageHandlers() {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
}
