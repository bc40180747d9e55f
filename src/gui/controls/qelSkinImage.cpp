#include "gui/controls/qelSkinImage.h"

#include "framework/qelAppPaths.h"
#include "gui/skin/qelBitmap.h"

#include <wx/filefn.h>

std::unique_ptr<qelBitmap> qelLoadSkinImage(const wxString& path) {
  if (!wxFileExists(path)) return nullptr;
  auto image = std::make_unique<qelBitmap>(path, wxBITMAP_TYPE_ANY);
  if (image->m_iWidth < 1 || image->m_iHeight < 1) return nullptr;
  return image;
}

wxString qelSkinFilePath(const wxString& relative) {
  const std::string data = qelDataDir();
  const wxString own = wxString::FromUTF8(data) + "/" + relative;
  // A file in the per-user data folder overrides the one shipped beside the program.
  if (!data.empty() && wxFileExists(own)) return own;
  const std::string program = qelExecutableDir();
  if (program.empty()) return own;
  const wxString shipped = wxString::FromUTF8(program) + "/data/" + relative;
  if (data.empty() || wxFileExists(shipped)) return shipped;
  return own;
}
