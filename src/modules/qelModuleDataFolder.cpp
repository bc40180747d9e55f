/*
 * Chooses a module's file folder by testing the disk for the data directory's copy first.
 */
#include "modules/qelModuleDataFolder.h"

#include "framework/qelAppPaths.h"

#include <sys/stat.h>

namespace {

bool isDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string qelModuleDataFolder(const std::string& folder) {
  const std::string data = qelDataDir();
  if (!data.empty() && isDirectory(data + folder)) return data + folder;
  const std::string exe = qelExecutableDir();
  // Not tested for existence; folder must begin with '/', since the parts are simply joined.
  if (!exe.empty()) return exe + "/data" + folder;
  return data.empty() ? std::string() : data + folder;
}
