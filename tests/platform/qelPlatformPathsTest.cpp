#include "platform/qelPlatformPaths.h"
#include "platform/qelProduct.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestNoFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

struct ResolutionRow {
  const char* name;
  qelInstallationDirInputs in;
  const char* expected;
};

void PrintTo(const ResolutionRow& row, std::ostream* os) { *os << row.name; }

class InstallationDirResolution : public ::testing::TestWithParam<ResolutionRow> {};

TEST_P(InstallationDirResolution, FirstSourceWins) {
  EXPECT_EQ(qelResolveInstallationDir(GetParam().in), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InstallationDirResolution,
    ::testing::Values(
        ResolutionRow{"env", {"/srv/jyx", "/cfg/dir", "/xdg", "/home/u", 5}, "/srv/jyx"},
        ResolutionRow{"envTrailingSlash", {"/srv/jyx//", "", "", "/home/u", 5}, "/srv/jyx"},
        ResolutionRow{"envBlankFallsThrough", {"  ", "/cfg/dir", "", "/home/u", 5}, "/cfg/dir"},
        ResolutionRow{"configLine", {"", " /cfg/dir \r", "/xdg", "/home/u", 5}, "/cfg/dir"},
        ResolutionRow{"xdgDataHome", {"", "", "/xdg/", "/home/u", 5}, "/xdg/tessaron-jyx"},
        ResolutionRow{"home", {"", "", "", "/home/u", 5}, "/home/u/.local/share/tessaron-jyx"},
        ResolutionRow{"nothing", {"", "", "", "", 1234}, "/tmp/tessaron-jyx-1234"},
        ResolutionRow{"rootIsKept", {"/", "", "", "", 0}, "/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InstallationDir, ProcessUsesTheTestDataDirectory) {
  EXPECT_EQ(qelPlatformInstallationDir(), qelTestDataDir());
}

TEST(InstallationDir, ConfigFileIsReadWhenNoOverride) {
  const std::string cfg = qelTestMakeTempDir("qel-cfg");
  const std::string dir = cfg + "/tessaron-jyx";
  ASSERT_TRUE(qelPlatformMakeDirs(dir));
  std::ofstream(dir + "/installation-dir") << "/opt/elsewhere\nignored\n";
  unsetenv(qelProduct::kDataDirEnv);
  setenv("XDG_CONFIG_HOME", cfg.c_str(), 1);
  const std::string resolved = qelPlatformInstallationDir();
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(resolved, "/opt/elsewhere");
}

// A pipe, a folder or a device where the config file would be is no config: the start
// neither waits on it nor reads a folder from it, and the data folder falls back.
TEST(InstallationDir, AConfigFileThatIsNoFileIsPassedOverAtOnce) {
  const char* kept = std::getenv(qelProduct::kDataDirEnv);
  const std::string keptDataDir = kept ? kept : "";
  for (const qelNoFileRow& row : kQelNoFiles) {
    SCOPED_TRACE(row.name);
    const std::string cfg = qelTestMakeTempDir("qel-cfg");
    const std::string file = cfg + "/tessaron-jyx/installation-dir";
    ASSERT_TRUE(qelPlatformMakeDirs(cfg + "/tessaron-jyx"));
    ASSERT_TRUE(qelMakeNoFile(file, row.kind));
    unsetenv(qelProduct::kDataDirEnv);
    setenv("XDG_CONFIG_HOME", cfg.c_str(), 1);
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    std::string resolved;
    {
      qelPipeWatch watch(file);
      resolved = qelPlatformInstallationDir();
      EXPECT_FALSE(watch.waited());
    }
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(resolved, "/xdg/data/tessaron-jyx");
    EXPECT_TRUE(qelNoFileStays(file, row.kind));
  }
  if (kept) setenv(qelProduct::kDataDirEnv, keptDataDir.c_str(), 1);
}

TEST(ExecutablePath, NamesThisTestBinary) {
  const std::string exe = qelPlatformExecutablePath();
  EXPECT_NE(exe.find("platform_tests"), std::string::npos) << exe;
}

TEST(MakeDirs, CreatesNestedFolders) {
  const std::string base = qelTestMakeTempDir("qel-mk");
  EXPECT_TRUE(qelPlatformMakeDirs(base + "/a/b/c"));
  EXPECT_TRUE(qelPlatformMakeDirs(base + "/a/b/c"));
  EXPECT_FALSE(qelPlatformMakeDirs(""));
}

}  // namespace
