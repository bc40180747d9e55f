#pragma once

#include <string>

// Stand-ins for the Windows registry value "InstallationDir" and the
// module file name query.

// Full path of the running executable ("/proc/self/exe"), empty when unknown.
std::string qelPlatformExecutablePath();

// Where "InstallationDir" comes from on Linux, first match winning:
//   1. the environment variable named by qelProduct::kDataDirEnv, when not empty;
//   2. the first line of $XDG_CONFIG_HOME/<exe>/installation-dir (default ~/.config), when not empty;
//   3. $XDG_DATA_HOME/<exe> (default ~/.local/share/<exe>).
// Never returns an empty string: without a home directory the default lies under /tmp.
// Trailing separators are removed. The directory is not created here.
std::string qelPlatformInstallationDir();

// The same resolution on explicit inputs, so it can be tested without touching the process.
// Empty strings mean "not set".
struct qelInstallationDirInputs {
  std::string envValue;        // value of the override variable
  std::string configFileLine;  // first line of the per-user configuration file
  std::string xdgDataHome;     // $XDG_DATA_HOME
  std::string home;            // $HOME or the password database entry
  unsigned uid = 0;            // fallback when there is no home
};
std::string qelResolveInstallationDir(const qelInstallationDirInputs& in);

// Creates the directory and its parents (mode 0755); true when it exists afterwards.
// failure, when given, receives the system's reason of a false result.
bool qelPlatformMakeDirs(const std::string& path, std::string* failure = nullptr);
