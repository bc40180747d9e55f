/*
 * Finds the running program and its data folder, and creates folders. qelPlatformInstallationDir
 * collects the environment, the home directory and the configuration line;
 * qelResolveInstallationDir then chooses among them without asking the system anything. Nothing is
 * cached, so a changed environment shows at the next call.
 */
#include "platform/qelPlatformPaths.h"

#include "platform/qelProduct.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string envOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t start = 0;
  while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
  return s.substr(start);
}

// A lone "/" is kept, so the root stays a path, while "/data//" becomes "/data".
std::string withoutTrailingSeparators(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string homeDir() {
  std::string home = envOrEmpty("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

// The first line of a small regular file; empty for anything else. The name is opened
// without waiting: a named pipe there would hold the start in open() forever, before the
// data folder (and so the log) is even known.
std::string firstLineOf(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  std::string text;
  // The check is made on the open descriptor, so the file checked is the file read.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char buf[PATH_MAX + 2];
    ssize_t n;
    // Only a read interrupted by a signal is repeated. One read has to bring the whole line;
    // whatever lies beyond the buffer is dropped.
    while ((n = read(fd, buf, sizeof buf)) < 0 && errno == EINTR) {
    }
    if (n > 0) text.assign(buf, static_cast<size_t>(n));
  }
  close(fd);
  return trimmed(text.substr(0, text.find('\n')));
}

}  // namespace

std::string qelPlatformExecutablePath() {
  char buf[PATH_MAX + 1] = {};
  // readlink writes no terminating zero, so the length it returns sets the end of the string.
  const ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return {};
  return std::string(buf, static_cast<size_t>(n));
}

std::string qelResolveInstallationDir(const qelInstallationDirInputs& in) {
  const std::string env = trimmed(in.envValue);
  if (!env.empty()) return withoutTrailingSeparators(env);
  const std::string configured = trimmed(in.configFileLine);
  if (!configured.empty()) return withoutTrailingSeparators(configured);
  const std::string exe = qelProduct::kExecutableName;
  if (!in.xdgDataHome.empty()) return withoutTrailingSeparators(in.xdgDataHome) + "/" + exe;
  if (!in.home.empty()) return withoutTrailingSeparators(in.home) + "/.local/share/" + exe;
  // The user id keeps the folders of different users apart in the shared /tmp.
  return "/tmp/" + exe + "-" + std::to_string(in.uid);
}

std::string qelPlatformInstallationDir() {
  qelInstallationDirInputs in;
  in.envValue = envOrEmpty(qelProduct::kDataDirEnv);
  in.home = homeDir();
  std::string configHome = envOrEmpty("XDG_CONFIG_HOME");
  if (configHome.empty() && !in.home.empty()) configHome = in.home + "/.config";
  if (!configHome.empty())
    in.configFileLine = firstLineOf(configHome + "/" + qelProduct::kExecutableName + "/" + qelProduct::kConfigFileName);
  in.xdgDataHome = envOrEmpty("XDG_DATA_HOME");
  in.uid = static_cast<unsigned>(getuid());
  return qelResolveInstallationDir(in);
}

bool qelPlatformMakeDirs(const std::string& path, std::string* failure) {
  auto fail = [failure](int error) {
    if (failure) *failure = std::strerror(error);
    return false;
  };
  if (path.empty()) return fail(ENOENT);
  std::string partial;
  size_t pos = 0;
  while (pos != std::string::npos) {
    // Searching from pos + 1 steps over a leading slash: "/a/b" makes "/a" first, then "/a/b",
    // where npos takes the whole path and ends the loop.
    pos = path.find('/', pos + 1);
    partial = path.substr(0, pos);
    // EEXIST also comes when a plain file has the name, so the stat below still has to tell
    // whether the full path is a directory.
    if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return fail(errno);
  }
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return fail(errno);
  return S_ISDIR(st.st_mode) ? true : fail(ENOTDIR);
}
