#pragma once

// The program's own engine, as the start-up makes it, on a data folder of its own: a fresh
// temporary folder named by the data-folder variable, holding links to the shipped folders
// the chain needs. The folder goes again with the object.

#include "app/host/qelFormatWrapperLive.h"
#include "app/qelProgramTestData.h"
#include "platform/qelProduct.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

class qelBenchProgram {
 public:
  explicit qelBenchProgram(std::initializer_list<const char*> shippedFolders) : m_dir(makeFolder()) {
    setenv(qelProduct::kDataDirEnv, m_dir.c_str(), 1);
    qelPrepareProgramDataIn(m_dir, shippedFolders);
  }
  ~qelBenchProgram() {
    m_wrapper.deleteEngines();
    qelModuleRegistry::clearInstalled();
    qelResetAppPaths();
    unsetenv(qelProduct::kDataDirEnv);
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  qelBenchProgram(const qelBenchProgram&) = delete;
  qelBenchProgram& operator=(const qelBenchProgram&) = delete;

  // Once the folder holds what the engine reads at start (a plug-in list, say).
  II_miscNativeAccess& start() {
    m_wrapper.createEngine();
    return *m_wrapper.currentEngine();
  }
  const std::string& dataDir() const { return m_dir; }
  qelFormatWrapperLive& wrapper() { return m_wrapper; }

 private:
  static std::string makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-bench-data-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("no temporary folder at " + pattern);
    return buffer.data();
  }

  std::string m_dir;
  qelFormatWrapperLive m_wrapper;
};
