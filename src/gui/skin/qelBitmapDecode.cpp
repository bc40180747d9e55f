#include <wx/log.h>

#include "framework/qelLog.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelImageHandlers.h"
#include "gui/skin/qelImageLimits.h"

// Kept in its own unit: inlined into a caller that holds a wxFileInputStream, the
// seekability check is bound to the toolkit's inline override, which the toolkit's
// library does not export, and an optimised build fails to link.
bool qelBitmap::decode(wxInputStream& stream, wxBitmapType type, wxImage& image) {
  qelEnsureImageHandlers();
  if (!stream.IsOk() || !stream.IsSeekable()) return false;
  uint32_t width = 0, height = 0;
  const char* format = nullptr;
  switch (qelCheckImageHeader(stream, &width, &height, &format)) {
    case qelImageCheck::TooLarge:
      QEL_LOG(QEL_LOG_ERROR, "%s image of %u x %u pixels exceeds the size limit", format, width, height);
      return false;
    case qelImageCheck::Malformed:
      QEL_LOG(QEL_LOG_ERROR, "%s image is damaged or cut short", format);
      return false;
    case qelImageCheck::Unknown:
    case qelImageCheck::Fits:
      break;
  }
  wxLogNull quiet;  // failures are logged by the caller, never shown as dialogs
  return image.LoadFile(stream, type) && image.IsOk();
}
