/*
 * Drops one leading slash, so "/skins/splash.jpg" is looked up as "skins/splash.jpg".
 */
#include "gui/framework/main/qelSkinFile.h"

#include "gui/controls/qelSkinImage.h"

wxString qelSkinFile(const std::string& name) {
  const std::string relative = !name.empty() && name[0] == '/' ? name.substr(1) : name;
  return qelSkinFilePath(wxString::FromUTF8(relative));
}
