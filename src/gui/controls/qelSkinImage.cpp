/*
 * Turns a skin file's relative name into a full path and loads images from such paths, reporting
 * failure as a null pointer so that callers need not inspect an empty bitmap.
 */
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
  // Appended: GCC 12 warns falsely (-Wrestrict) on an inlined "text" + string.
  std::string name(1, '/');
  name += relative.utf8_str();
  return wxString::FromUTF8(qelShippedFilePath(name));
}
