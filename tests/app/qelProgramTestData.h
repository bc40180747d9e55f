#pragma once

// The program's own modules, fresh application paths, and the shipped folders (skins,
// impulses, preset keys...) linked into the test's own data folder, where the program
// looks for them.

#include "framework/qelAppPaths.h"
#include "framework/qelModuleRegistry.h"
#include "modules/qelModuleRegistrations.h"
#include "support/qelTestDataDir.h"

#include <filesystem>
#include <initializer_list>
#include <string>

// Into the data folder the program is pointed at (the benchmarks make their own).
inline void qelPrepareProgramDataIn(const std::string& dataDir, std::initializer_list<const char*> shippedFolders) {
  qelModuleRegistry::clearInstalled();
  qelInstallModuleRegistrations();
  qelResetAppPaths();
  for (const char* folder : shippedFolders)
    std::filesystem::create_symlink(std::string(QEL_SOURCE_DIR) + "/data/" + folder, dataDir + "/" + folder);
}

inline void qelPrepareProgramData(std::initializer_list<const char*> shippedFolders) {
  qelPrepareProgramDataIn(qelTestDataDir(), shippedFolders);
}
