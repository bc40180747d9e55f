#include <wx/log.h>
#include <wx/wfstream.h>

#include "framework/qelLog.h"
#include "framework/qelRegularFile.h"
#include "gui/skin/qelAegForm.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelPngToAegStreamer.h"

#include <mutex>
#include <set>
#include <string>

namespace {

// Every control of a kind loads the same skin images: the log names an image the first
// time it loads well, not again for each control.
bool firstLoadOf(const std::string& path) {
  if (!qelIsLogging()) return false;
  static std::mutex lock;
  static std::set<std::string> logged;
  std::lock_guard<std::mutex> guard(lock);
  return logged.insert(path).second;
}

}  // namespace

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
      // A pipe or a device of a skin image's name is passed over, never waited on.
      if (const int fd = qelRegularFile::open(path.utf8_string()); fd >= 0) {
        wxFileInputStream stream(fd);  // takes the descriptor
        decoded = stream.IsOk() && decode(stream, type, image);
      }
    }
    if (decoded) loadFromImage(image);
  }
  std::string name = path.utf8_string();
  if (decoded) {
    if (firstLoadOf(name))
      QEL_LOG(QEL_LOG_VERBOSE, "Image %s: %d x %d pixels. Loaded ok.", name.c_str(), m_iWidth, m_iHeight);
  } else {
    QEL_LOG(QEL_LOG_VERBOSE, "Image %s:  Failed loading.", name.c_str());
  }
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
