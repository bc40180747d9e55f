#include "framework/qelAppPaths.h"

#include "framework/qelMessage.h"
#include "platform/qelPlatformPaths.h"

#include <wx/filename.h>

#include <cstdlib>
#include <mutex>
#include <sys/stat.h>

namespace {

// The paths are set at start-up and read from any thread. They are built on first use,
// because other files' static initialisers (benchmark registrations) already set them.
struct qelAppPathStore {
  std::mutex lock;
  std::string executableDir;
  std::string installationDir;
  std::string dataDir;
  std::string userDir;
  bool installationReported = false;  // the data folder's box is shown once per process
  qelDataFolderCheck::Result folderAtStart;
};

qelAppPathStore& paths() {
  static qelAppPathStore store;
  return store;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// base joined with relative: a relative text not starting with a separator gets "/",
// and one trailing separator of the result is removed.
std::string joinPath(const std::string& base, const std::string& relative) {
  std::string out = base;
  if (!relative.empty()) {
    if (!isSeparator(relative.front())) out += '/';
    out += relative;
  }
  if (!out.empty() && isSeparator(out.back())) out.pop_back();
  return out;
}

std::string setDataDirFrom(const std::string& base, const std::string& relative) {
  if (base.empty()) return std::string();
  std::lock_guard<std::mutex> guard(paths().lock);
  paths().dataDir = joinPath(base, relative);
  return paths().dataDir;
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

// Two names of one folder (the data directory may be the shipped folder itself).
bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The user's application-data folder: $XDG_CONFIG_HOME, else ~/.config.
std::string userAppDataFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "") + "/.config";
}

}  // namespace

void qelStripLastPathComponent(std::string& path) {
  while (!path.empty() && !isSeparator(path.back())) path.pop_back();
  if (!path.empty()) path.pop_back();
}

std::string qelGetExecutableDir() {
  std::string dir = qelPlatformExecutablePath();
  qelStripLastPathComponent(dir);
  std::lock_guard<std::mutex> guard(paths().lock);
  paths().executableDir = dir;
  return dir;
}

std::string qelGetInstallationDir(const std::string&, const std::string&) {
  const std::string dir = qelPlatformInstallationDir();
  // The per-user data folder is ours to make; it is reported when it cannot be made or
  // written, for then nothing the program keeps for the next start is kept.
  const qelDataFolderCheck::Result result = qelDataFolderCheck::check(dir);
  bool report = false;
  {
    std::lock_guard<std::mutex> guard(paths().lock);
    paths().installationDir = dir;
    paths().folderAtStart = result;
    report = !result.ok() && !paths().installationReported;
    if (report) paths().installationReported = true;
  }
  if (report) qelMessage(kQelBoxOkError, "%s", qelDataFolderCheck::startText(dir, result).c_str());
  return dir;
}

qelDataFolderCheck::Result qelDataFolderAtStart() {
  std::lock_guard<std::mutex> guard(paths().lock);
  return paths().folderAtStart;
}

std::string qelSetDataDir(const std::string& relative) { return setDataDirFrom(qelInstallationDir(), relative); }

std::string qelSetDataDirFromExecutable(const std::string& relative) {
  return setDataDirFrom(qelExecutableDir(), relative);
}

std::string qelSetUserDir(const std::string& subPath) {
  std::string folder = userAppDataFolder();
  if (folder.empty() || !isSeparator(folder.back())) folder += '/';
  folder += subPath;
  while (!folder.empty() && isSeparator(folder.back())) folder.pop_back();
  std::lock_guard<std::mutex> guard(paths().lock);
  paths().userDir = folder;
  return folder;
}

void qelSetExecutableDir(const std::string& dir) {
  std::lock_guard<std::mutex> guard(paths().lock);
  paths().executableDir = dir;
}

std::string qelExecutableDir() {
  std::lock_guard<std::mutex> guard(paths().lock);
  return paths().executableDir;
}

std::string qelInstallationDir() {
  std::lock_guard<std::mutex> guard(paths().lock);
  return paths().installationDir;
}

std::string qelDataDir() {
  std::lock_guard<std::mutex> guard(paths().lock);
  return paths().dataDir;
}

std::string qelUserDir() {
  std::lock_guard<std::mutex> guard(paths().lock);
  return paths().userDir;
}

std::string qelDataFilePath(const std::string& name) {
  const std::string dir = qelDataDir();
  if (dir.empty()) return std::string();
  return dir + name;
}

std::string qelShippedDataDir() {
  const std::string program = qelExecutableDir();
  return program.empty() ? std::string() : program + "/data";
}

std::string qelShippedFilePath(const std::string& name) {
  const std::string own = qelDataFilePath(name);
  if (!own.empty() && fileExists(own)) return own;
  const std::string shippedDir = qelShippedDataDir();
  if (shippedDir.empty()) return own;
  const std::string shipped = shippedDir + name;
  if (own.empty() || fileExists(shipped)) return shipped;
  return own;
}

std::vector<std::string> qelShippedFolders(const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& base : {qelDataDir(), qelShippedDataDir()}) {
    if (base.empty()) continue;
    const std::string folder = joinPath(base, name);
    if (!isDirectory(folder)) continue;
    bool seen = false;
    for (const std::string& known : out) seen = seen || sameFile(known, folder);
    if (!seen) out.push_back(folder);
  }
  return out;
}

void qelSetInstallationDir(const std::string& dir) {
  std::lock_guard<std::mutex> guard(paths().lock);
  paths().installationDir = dir;
}

void qelResetAppPaths() {
  std::lock_guard<std::mutex> guard(paths().lock);
  paths().executableDir.clear();
  paths().installationDir.clear();
  paths().dataDir.clear();
  paths().userDir.clear();
  paths().installationReported = false;
  paths().folderAtStart = {};
}

std::string qelAbsolutePath(const std::string& path) {
  wxFileName name(wxString::FromUTF8(path));
  name.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                 wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT);
  return std::string(name.GetFullPath().utf8_str());
}
