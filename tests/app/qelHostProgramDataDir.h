#pragma once

#include "support/qelTestSkin.h"

#include <filesystem>
#include <fstream>
#include <string>

// What the real program needs in a fresh data directory to start in a test: a skin,
// the splash picture and the shipped preset keys of the source tree.
inline void qelPrepareProgramDataDir(const std::string& dataDir) {
  std::filesystem::create_directories(dataDir + "/skins");
  qelWriteTestSkin(dataDir);
  std::filesystem::copy_file(std::string(QEL_SOURCE_DIR) + "/data/skins/splash.jpg", dataDir + "/skins/splash.jpg",
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(dataDir + "/options.ini") << "[options]\r\npreset keys folder = " << QEL_SOURCE_DIR
                                          << "/data/keys\r\n";
}
