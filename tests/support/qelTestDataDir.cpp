#include "support/qelTestDataDir.h"

#include "platform/qelProduct.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {

std::string g_currentDir;
std::vector<std::string> g_extraDirs;

std::string makeTemp(const std::string& stem) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed for " + tmpl);
  return std::string(buf.data());
}

class DataDirListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    g_currentDir = makeTemp("qel-test-data");
    setenv(qelProduct::kDataDirEnv, g_currentDir.c_str(), 1);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ec;
    if (!g_currentDir.empty()) std::filesystem::remove_all(g_currentDir, ec);
    for (const auto& d : g_extraDirs) std::filesystem::remove_all(d, ec);
    g_extraDirs.clear();
    g_currentDir.clear();
    unsetenv(qelProduct::kDataDirEnv);
  }
};

}  // namespace

std::string qelTestDataDir() { return g_currentDir; }

std::string qelTestMakeTempDir(const std::string& stem) {
  std::string d = makeTemp(stem);
  g_extraDirs.push_back(d);
  return d;
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new DataDirListener);
  const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
  // Leaks are looked for here, with every library as the tests left it. At exit the check
  // runs amid the libraries' own teardown, and a plug-in library built with the sanitizer
  // and kept mapped to the end (as the host keeps them) moves it past the toolkit's, whose
  // start-up objects would then be told as leaks.
  __lsan_do_leak_check();
#endif
  return result;
}
