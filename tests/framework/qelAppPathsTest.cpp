/*
 * Checks how the program finds its installation, data and executable folders, and the files
 * shipped beside the program. The path functions share state that lasts for the whole process, so
 * the fixtures reset it around each test that sets a folder. An installation folder is set first
 * and the data folder is then derived from it; file lookups build on that result. The later tests
 * cover folders that cannot be used and the choice between a user's file and a shipped one.
 */
#include "framework/qelAppPaths.h"
#include "platform/qelProduct.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class qelAppPathsState : public ::testing::Test {
 protected:
  // Reset on both sides: before, so that no earlier folder shows through, and after, so that none
  // is left for the next test.
  void SetUp() override { qelResetAppPaths(); }
  void TearDown() override { qelResetAppPaths(); }
};

struct JoinCase {
  const char* name;
  const char* installation;
  const char* relative;
  const char* dataDir;
};

class qelAppPathsJoin : public qelAppPathsState, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(qelAppPathsJoin, DataDirFollowsTheJoiningRules) {
  const JoinCase& c = GetParam();
  qelSetInstallationDir(c.installation);
  // The joined path is both returned and kept, and the two must agree.
  EXPECT_EQ(qelSetDataDir(c.relative), c.dataDir);
  EXPECT_EQ(qelDataDir(), c.dataDir);
}

// An empty relative part drops the installation folder's trailing separator. A non-empty one is
// joined with a slash and leaves that separator alone, so "C:\Prog\" and "sub" give
// "C:\Prog\/sub". Separators around the relative part itself are dropped.
const JoinCase kJoins[] = {
    {"EmptyRelativeDropsTrailingSeparator", "C:\\Prog\\", "", "C:\\Prog"},
    {"RelativeGetsSlash", "C:\\Prog", "sub", "C:\\Prog/sub"},
    {"LeadingAndTrailingSeparators", "C:\\Prog", "/sub/", "C:\\Prog/sub"},
    {"InstallationSeparatorKept", "C:\\Prog\\", "sub", "C:\\Prog\\/sub"},
    {"Posix", "/home/u/.local/share/tessaron-jyx", "", "/home/u/.local/share/tessaron-jyx"},
};
INSTANTIATE_TEST_SUITE_P(All, qelAppPathsJoin, ::testing::ValuesIn(kJoins),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(qelAppPathsState, EmptyInstallationDirNeverMakesRootPaths) {
  EXPECT_EQ(qelSetDataDir(""), "");
  // Plain joining would give "/Session.htm", a file in the root of the file system. The empty
  // result tells the caller that there is no place yet.
  EXPECT_EQ(qelDataFilePath("/Session.htm"), "");
  EXPECT_EQ(qelDataFilePath("/options.ini"), "");
  qelSetInstallationDir("/d");
  qelSetDataDir("");
  // Emptying the installation folder does not touch a data folder already set. The failed
  // qelSetDataDir below returns an empty string and keeps "/d".
  qelSetInstallationDir("");
  EXPECT_EQ(qelSetDataDir("x"), "");
  EXPECT_EQ(qelDataDir(), "/d");  // unchanged
  EXPECT_EQ(qelDataFilePath("/options.ini"), "/d/options.ini");
}

struct StripCase {
  const char* name;
  const char* path;
  const char* expected;
};

class qelAppPathsStrip : public ::testing::TestWithParam<StripCase> {};

TEST_P(qelAppPathsStrip, RemovesTheLastComponent) {
  // A copy, because the function shortens the string in place.
  std::string p = GetParam().path;
  qelStripLastPathComponent(p);
  EXPECT_EQ(p, GetParam().expected);
}

// Both kinds of slash separate. After a trailing separator the last component is empty, so "C:\a\"
// loses just the separator, and a bare file name leaves nothing.
const StripCase kStrips[] = {
    {"File", "C:\\a\\b.exe", "C:\\a"},
    {"TrailingSeparator", "C:\\a\\", "C:\\a"},
    {"NoSeparator", "b.exe", ""},
    {"Posix", "/usr/bin/tessaron-jyx", "/usr/bin"},
    {"Empty", "", ""},
};
INSTANTIATE_TEST_SUITE_P(All, qelAppPathsStrip, ::testing::ValuesIn(kStrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(qelAppPathsState, InstallationDirIsCreatedWhenMissing) {
  qelTestMessagePresenter box;
  // Two levels below the test folder, so a missing parent has to be made as well.
  const std::string dir = qelTestDataDir() + "/new/inst";
  // The variable decides the folder: the result below is its value, not a path made from the two
  // names passed in. The last argument replaces a value set earlier.
  setenv(qelProduct::kDataDirEnv, dir.c_str(), 1);
  EXPECT_EQ(qelGetInstallationDir("Tessaron Jyx", "Brennix Electronics"), dir);
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_TRUE(box.shown.empty());
  EXPECT_EQ(qelSetDataDir(""), dir);
  EXPECT_TRUE(qelDataFolderAtStart().ok());
}

TEST_F(qelAppPathsState, UnusableInstallationDirIsReported) {
  // Has to exist before the call, since it collects the boxes that are checked below.
  qelTestMessagePresenter box;
  const std::string file = qelTestDataDir() + "/plainfile";
  FILE* f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  setenv(qelProduct::kDataDirEnv, file.c_str(), 1);
  qelGetInstallationDir("Tessaron Jyx", "Brennix Electronics");
  ASSERT_EQ(box.shown.size(), 1u);
  // A plain file is no folder, and is called so, not a missing installation.
  EXPECT_EQ(box.shown[0].text, qelDataFolderCheck::startText(file, {qelDataFolderCheck::Trouble::NotAFolder,
                                                                     "a file of that name is in its place"}));
  // With a start position of 0, rfind gives 0 only if the text begins with these words, so what
  // follows the blank line is left open.
  EXPECT_EQ(box.shown[0].text.rfind("The data folder is not a folder:\n" + file + "\n(a file of that name is in "
                                    "its place)\n\n",
                                    0),
            0u);
  EXPECT_EQ(box.shown[0].style, kQelBoxOkError);
  // The outcome can still be asked for after the box was shown.
  EXPECT_EQ(qelDataFolderAtStart().trouble, qelDataFolderCheck::Trouble::NotAFolder);
}

// A folder that cannot be made (its file system is read-only, or a file is in the way)
// is told once, however often the program asks where its data lives.
TEST_F(qelAppPathsState, AnUnusableInstallationDirIsReportedOnce) {
  qelTestMessagePresenter box;
  const std::string file = qelTestDataDir() + "/plainfile";
  FILE* f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  // A folder below a plain file cannot be made by anyone, root included, so the failure does not
  // depend on who runs the test.
  const std::string missing = file + "/data";
  setenv(qelProduct::kDataDirEnv, missing.c_str(), 1);
  // The path is returned each time although it cannot be used; only the box is held back after the
  // first call.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(qelGetInstallationDir("Tessaron Jyx", "Brennix Electronics"), missing);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].text,
            qelDataFolderCheck::startText(missing, {qelDataFolderCheck::Trouble::CannotMake, "Not a directory"}));
}

TEST_F(qelAppPathsState, ExecutableAndUserDirs) {
  const std::string exe = qelGetExecutableDir();
  EXPECT_FALSE(exe.empty());
  // Without a trailing slash, parts that begin with one can be appended directly.
  EXPECT_NE(exe.back(), '/');
  // The running test program itself must lie in the folder found.
  EXPECT_TRUE(std::filesystem::exists(exe + "/framework_tests"));
  EXPECT_EQ(qelSetDataDirFromExecutable("data"), exe + "/data");

  // Ends in a slash on purpose: the join must not double it, while the slash at the end of the
  // relative part is dropped.
  const std::string config = qelTestDataDir() + "/cfg/";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(qelSetUserDir("Brennix/Jyx/"), config + "Brennix/Jyx");
  unsetenv("XDG_CONFIG_HOME");
}

// A per-user data folder and a program folder with shipped data beside it.
class qelShippedFiles : public qelAppPathsState {
 protected:
  void SetUp() override {
    // Goes first, because it clears the folders that the lines below set.
    qelAppPathsState::SetUp();
    root = std::filesystem::temp_directory_path() /
           ("qelShipped" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left under the same name.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "user");
    std::filesystem::create_directories(root / "prog/data/impulses/Cab");
    touch(root / "prog/data/impulses/Cab/a.ewav");
    touch(root / "prog/data/userguide.pdf");
    // Shipped files are looked for in "data" below this folder, while the user's files lie
    // directly in "user".
    qelSetExecutableDir((root / "prog").string());
    qelSetInstallationDir((root / "user").string());
    qelSetDataDir("");
  }
  void TearDown() override {
    // The files go first, then the base class forgets the folders that pointed to them.
    std::filesystem::remove_all(root);
    qelAppPathsState::TearDown();
  }
  static void touch(const std::filesystem::path& p) {
    std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(p.c_str(), "wb");
    // A failure here leaves only this helper; the calling test goes on and is marked as failed.
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  std::string user(const char* rel) const { return (root / "user").string() + rel; }
  std::string shipped(const char* rel) const { return (root / "prog/data").string() + rel; }
  std::filesystem::path root;
};

TEST_F(qelShippedFiles, ShippedFileIsFoundFromAFreshDataDirectory) {
  EXPECT_EQ(qelShippedFilePath("/impulses/Cab/a.ewav"), shipped("/impulses/Cab/a.ewav"));
  EXPECT_EQ(qelShippedFilePath("/userguide.pdf"), shipped("/userguide.pdf"));
}

TEST_F(qelShippedFiles, UsersOwnFileOfTheSameNameWins) {
  touch(user("/impulses/Cab/a.ewav"));
  // The shipped file exists as well, so this shows the order of the search and not just a hit.
  EXPECT_EQ(qelShippedFilePath("/impulses/Cab/a.ewav"), user("/impulses/Cab/a.ewav"));
}

TEST_F(qelShippedFiles, FileInNeitherPlaceNamesThePerUserPath) {
  // With no file in either place the user's path is returned, not an empty string.
  EXPECT_EQ(qelShippedFilePath("/impulses/none.ewav"), user("/impulses/none.ewav"));
}

TEST_F(qelShippedFiles, UnknownFoldersFallBackToTheOtherPlace) {
  // Forgets both folders, so each block below sets only the ones it wants known.
  qelResetAppPaths();
  qelSetExecutableDir((root / "prog").string());
  EXPECT_EQ(qelShippedFilePath("/userguide.pdf"), shipped("/userguide.pdf"));
  // With just the program folder known, its path is returned even for a file that does not exist.
  EXPECT_EQ(qelShippedFilePath("/none.pdf"), shipped("/none.pdf"));
  qelResetAppPaths();
  qelSetInstallationDir((root / "user").string());
  qelSetDataDir("");
  // The shipped guide is still on the disk, but after the reset nothing leads to it.
  EXPECT_EQ(qelShippedFilePath("/userguide.pdf"), user("/userguide.pdf"));
  qelResetAppPaths();
  // With neither folder known the result is empty, not a path in the root.
  EXPECT_EQ(qelShippedFilePath("/userguide.pdf"), "");
}

TEST_F(qelShippedFiles, PickerFoldersListBothPlacesOnce) {
  // The user's folder has no "impulses" yet, and a folder that does not exist is left out.
  EXPECT_EQ(qelShippedFolders("/impulses"), std::vector<std::string>{shipped("/impulses")});
  std::filesystem::create_directories(user("/impulses"));
  // The user's folder comes first, in line with the file lookup, where the user's own file wins.
  EXPECT_EQ(qelShippedFolders("/impulses"), (std::vector<std::string>{user("/impulses"), shipped("/impulses")}));
  // A data directory that is the shipped folder itself is listed once.
  qelSetInstallationDir((root / "prog/data").string());
  qelSetDataDir("");
  EXPECT_EQ(qelShippedFolders("/impulses"), std::vector<std::string>{shipped("/impulses")});
}

}  // namespace
