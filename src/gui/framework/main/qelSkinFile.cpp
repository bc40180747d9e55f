#include "gui/framework/main/qelSkinFile.h"

#include "framework/qelAppPaths.h"

#include <wx/filefn.h>

wxString qelSkinFile(const std::string& name) {
  const wxString inData = wxString::FromUTF8(qelDataDir() + name);
  if (!qelDataDir().empty() && wxFileExists(inData)) return inData;
  return wxString::FromUTF8(qelExecutableDir() + "/data" + name);
}
