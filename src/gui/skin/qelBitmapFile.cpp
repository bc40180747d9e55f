#include <wx/log.h>
#include <wx/wfstream.h>

#include "framework/qelLog.h"
#include "gui/skin/qelAegForm.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelImageHandlers.h"
#include "gui/skin/qelImageLimits.h"
#include "gui/skin/qelPngToAegStreamer.h"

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

qelBitmap::qelBitmap(const wxString& path, wxBitmapType type) {
  setTextDefaults();
  bool decoded = false;
  wxString extension = path.AfterLast('.');
  if (extension.IsSameAs("aeg", false)) {
    loadAeg(path);
    decoded = isUsable();
  } else {
    wxImage image;
    {
      wxLogNull quiet;
      wxFileInputStream stream(path);
      decoded = stream.IsOk() && decode(stream, type, image);
    }
    if (decoded) loadFromImage(image);
  }
  std::string name = path.utf8_string();
  if (decoded)
    QEL_LOG(QEL_LOG_VERBOSE, "Image %s: %d x %d pixels. Loaded ok.", name.c_str(), m_iWidth,
            m_iHeight);
  else
    QEL_LOG(QEL_LOG_VERBOSE, "Image %s:  Failed loading.", name.c_str());
}

void qelBitmap::loadAeg(const wxString& path) {
  qelPngToAegStreamer stream(path);
  wxImage image;
  if (!decode(stream, wxBITMAP_TYPE_PNG, image)) {
    release();
    return;
  }
  loadFromImage(image);
  if (isUsable()) qelAegTransform(*this);
}

qelBitmap::qelBitmap(wxInputStream& stream, wxBitmapType type) {
  setTextDefaults();
  wxImage image;
  bool decoded = decode(stream, type, image);
  if (decoded) loadFromImage(image);
  if (decoded)
    QEL_LOG(QEL_LOG_VERBOSE, "Image stream: %d x %d pixels. Loaded ok.", m_iWidth, m_iHeight);
  else
    QEL_LOG(QEL_LOG_VERBOSE, "Image stream:  Failed loading.");
}
