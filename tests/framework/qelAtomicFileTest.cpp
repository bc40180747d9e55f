#include "framework/qelAtomicFile.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestFullDisk.h"
#include "support/qelTestRefusedReplace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

// Counts the calls of the system's umask: this binary's own definition comes before the C
// library's, so every caller in it, the writer under test included, is seen here.
namespace {
std::atomic<int> g_umaskCalls{0};
}  // namespace
extern "C" mode_t umask(mode_t mask) noexcept {
  using Call = mode_t (*)(mode_t);
  static const auto system = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "umask"));
  g_umaskCalls.fetch_add(1);
  return system(mask);
}

namespace {

size_t filesIn(const std::string& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(AtomicFile, CommitReplacesTheTarget) {
  const std::string path = qelTestDataDir() + "/prefs.dat";
  qelTestWriteFile(path, "old content");
  qelAtomicFile f(path);
  ASSERT_TRUE(f.isOpen());
  EXPECT_TRUE(f.write("new ", 4));
  EXPECT_EQ(qelTestReadFile(path), "old content");  // untouched until the commit
  EXPECT_TRUE(f.write("content", 7));
  EXPECT_TRUE(f.commit());
  EXPECT_EQ(qelTestReadFile(path), "new content");
  EXPECT_EQ(filesIn(qelTestDataDir()), 1u);
}

// The temporary file beside a target of the longest name the folder takes still fits
// there; a name longer than that fails with the system's words and leaves nothing.
TEST(AtomicFile, AFileOfTheLongestNameTheFolderTakesIsWritten) {
  const std::string dir = qelTestDataDir();
  const long limit = pathconf(dir.c_str(), _PC_NAME_MAX);
  ASSERT_GT(limit, 20);
  const struct {
    const char* name;
    std::string file;
    bool written;
  } rows[] = {
      {"the longest name", std::string(static_cast<size_t>(limit), 'a'), true},
      {"of letters of three bytes", std::string(static_cast<size_t>(limit) % 3, 'a') +
                                        [&] {
                                          std::string s;
                                          for (long i = 0; i < limit / 3; ++i) s += "\u5B57";
                                          return s;
                                        }(),
       true},
      {"one byte longer", std::string(static_cast<size_t>(limit) + 1, 'b'), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string failure;
    EXPECT_EQ(qelAtomicFile::writeWhole(dir + "/" + row.file, "x", 1, &failure), row.written);
    EXPECT_EQ(failure, row.written ? "" : "File name too long");
    if (row.written) {
      EXPECT_EQ(qelTestReadFile(dir + "/" + row.file), "x");
      std::filesystem::remove(dir + "/" + row.file);
    }
    EXPECT_EQ(filesIn(dir), 0u);
  }
}

TEST(AtomicFile, AbandonedWriterLeavesTheTargetAndNoTemporary) {
  const std::string path = qelTestDataDir() + "/bank.dat";
  qelTestWriteFile(path, "keep me");
  {
    qelAtomicFile f(path);
    f.write("partial", 7);
  }
  EXPECT_EQ(qelTestReadFile(path), "keep me");
  EXPECT_EQ(filesIn(qelTestDataDir()), 1u);
}

TEST(AtomicFile, DescriptorReadsAndRewritesWhatWasWritten) {
  const std::string path = qelTestDataDir() + "/riff.dat";
  qelAtomicFile f(path);
  ASSERT_GE(f.descriptor(), 0);
  EXPECT_TRUE(f.write("size=??;body", 12));
  char head[5] = {};
  ASSERT_EQ(pread(f.descriptor(), head, 4, 0), 4);
  EXPECT_STREQ(head, "size");
  ASSERT_EQ(pwrite(f.descriptor(), "12", 2, 5), 2);  // a header completed afterwards
  EXPECT_TRUE(f.commit());
  EXPECT_EQ(f.descriptor(), -1);
  EXPECT_EQ(qelTestReadFile(path), "size=12;body");
}

TEST(AtomicFile, FailuresAreReported) {
  EXPECT_FALSE(qelAtomicFile::writeWhole(qelTestDataDir() + "/missing/folder/x.dat", "x", 1));
  EXPECT_FALSE(qelAtomicFile::writeWhole("", "x", 1));
  qelAtomicFile f(qelTestDataDir() + "/missing/y.dat");
  EXPECT_FALSE(f.isOpen());
  EXPECT_FALSE(f.write("x", 1));
  EXPECT_FALSE(f.commit());
  EXPECT_TRUE(qelAtomicFile::writeWhole(qelTestDataDir() + "/empty.dat", nullptr, 0));
  EXPECT_EQ(std::filesystem::file_size(qelTestDataDir() + "/empty.dat"), 0u);
}

TEST(AtomicFile, AFullDiskKeepsTheTargetAndSaysWhy) {
  const std::string path = qelTestDataDir() + "/live_preset.dat";
  qelTestWriteFile(path, "the chain saved before");
  std::string failure;
  {
    qelTestFullDisk full;
    EXPECT_FALSE(qelAtomicFile::writeWhole(path, "a changed chain", 15, &failure));
  }
  EXPECT_EQ(failure, "No space left on device");
  EXPECT_EQ(qelTestReadFile(path), "the chain saved before");
  EXPECT_EQ(filesIn(qelTestDataDir()), 1u);  // no temporary left behind
  // The reason of a folder that does not exist, and nothing once the disk has room.
  EXPECT_FALSE(qelAtomicFile::writeWhole(qelTestDataDir() + "/missing/x.dat", "x", 1, &failure));
  EXPECT_EQ(failure, "No such file or directory");
  qelAtomicFile f(path);
  EXPECT_TRUE(f.write("new", 3));
  EXPECT_TRUE(f.commit());
  EXPECT_EQ(f.failure(), "");
}

TEST(AtomicFile, AnUnreadableFileIsKeptBesideItsReplacement) {
  const std::string path = qelTestDataDir() + "/live_preset.dat";
  EXPECT_EQ(qelAtomicFile::keepUnreadable(path), "");  // nothing to keep
  EXPECT_EQ(filesIn(qelTestDataDir()), 0u);
  qelTestWriteFile(path, "first damaged chain");
  EXPECT_EQ(qelAtomicFile::keepUnreadable(path), path + ".unreadable");
  ASSERT_TRUE(qelAtomicFile::writeWhole(path, "default", 7));
  EXPECT_EQ(qelTestReadFile(path), "default");
  EXPECT_EQ(qelTestReadFile(path + ".unreadable"), "first damaged chain");
  // A later damaged file goes beside the older copy, which stays as it was.
  qelTestWriteFile(path, "second");
  EXPECT_EQ(qelAtomicFile::keepUnreadable(path), path + ".unreadable.2");
  EXPECT_EQ(qelTestReadFile(path + ".unreadable"), "first damaged chain");
  EXPECT_EQ(qelTestReadFile(path + ".unreadable.2"), "second");
  EXPECT_EQ(filesIn(qelTestDataDir()), 3u);
}

int modeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// A rewrite reaches the file through its links: the links stay links, the file they name
// gets the bytes, and the temporary file was made beside it (nothing is left in either
// folder). A plain replace puts a file in the link's place, as before.
TEST(AtomicFile, ARewriteWritesTheFileALinkNames) {
  namespace fs = std::filesystem;
  const std::string home = qelTestDataDir() + "/banks";
  const std::string away = qelTestMakeTempDir("elsewhere");
  fs::create_directories(home);
  qelTestWriteFile(away + "/mine.bank", "old");
  // Two relative links, each read from its own folder: banks/0.bank -> second -> mine.bank.
  const std::string up = "../../" + fs::path(away).filename().string();
  ASSERT_EQ(fs::path(away).parent_path(), fs::path(qelTestDataDir()).parent_path()) << "the relative link must hold";
  fs::create_symlink("mine.bank", away + "/second");
  fs::create_symlink(up + "/second", home + "/0.bank");
  const std::string link = home + "/0.bank";
  EXPECT_EQ(qelAtomicFile::fileNamedBy(link), fs::canonical(away).string() + "/mine.bank");
  EXPECT_EQ(qelAtomicFile::fileNamedBy(away + "/mine.bank"), away + "/mine.bank");
  qelAtomicFile f(link, qelAtomicFile::Existing::Rewritten);
  ASSERT_TRUE(f.write("new", 3));
  ASSERT_TRUE(f.commit());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(away + "/second"));
  EXPECT_EQ(qelTestReadFile(away + "/mine.bank"), "new");
  EXPECT_EQ(filesIn(home), 1u);
  EXPECT_EQ(filesIn(away), 2u);
  ASSERT_TRUE(qelAtomicFile::writeWhole(link, "plain", 5));
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(qelTestReadFile(away + "/mine.bank"), "new");
}

// A rewrite keeps the file's mode; a file whose owner may not write it is not written, for
// root as for anyone, and says why. A file that is not there gets the usual mode.
TEST(AtomicFile, ARewriteKeepsTheModeAndLeavesAReadOnlyFile) {
  const std::string path = qelTestDataDir() + "/0.bank";
  qelTestWriteFile(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  {
    qelAtomicFile f(path, qelAtomicFile::Existing::Rewritten);
    ASSERT_TRUE(f.write("new", 3) && f.commit());
  }
  EXPECT_EQ(modeOf(path), 0640);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  qelAtomicFile refused(path, qelAtomicFile::Existing::Rewritten);
  EXPECT_FALSE(refused.isOpen());
  EXPECT_FALSE(refused.write("x", 1));
  EXPECT_FALSE(refused.commit());
  EXPECT_EQ(refused.failure(), "Read-only file (mode 0444)");
  EXPECT_EQ(qelTestReadFile(path), "new");
  EXPECT_EQ(modeOf(path), 0444);
  EXPECT_EQ(filesIn(qelTestDataDir()), 1u);
  const mode_t mask = umask(022);
  qelAtomicFile fresh(qelTestDataDir() + "/1.bank", qelAtomicFile::Existing::Rewritten);
  EXPECT_TRUE(fresh.write("x", 1) && fresh.commit());
  umask(mask);
  EXPECT_EQ(modeOf(qelTestDataDir() + "/1.bank"), 0644);
}

// A new file takes 0666 less the umask, whatever the umask is; a rewrite keeps the file's
// own mode under any umask.
TEST(AtomicFile, ANewFileTakesTheUsualModeUnderEveryUmask) {
  const std::string fresh = qelTestDataDir() + "/options.ini";
  const std::string kept = qelTestDataDir() + "/0.bank";
  struct Case {
    mode_t umask;
    int mode;
  } cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {002, 0664}, {0, 0666}};
  const mode_t before = umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::filesystem::remove(fresh);
    qelTestWriteFile(kept, "old");
    ASSERT_EQ(chmod(kept.c_str(), 0604), 0);
    umask(c.umask);
    EXPECT_TRUE(qelAtomicFile::writeWhole(fresh, "new", 3));
    qelAtomicFile rewrite(kept, qelAtomicFile::Existing::Rewritten);
    EXPECT_TRUE(rewrite.write("new", 3) && rewrite.commit());
    umask(before);
    EXPECT_EQ(modeOf(fresh), c.mode) << "a new file";
    EXPECT_TRUE(qelAtomicFile::writeWhole(fresh, "again", 5));
    EXPECT_EQ(modeOf(fresh), 0644) << "a replaced file takes the usual mode of the moment";
    EXPECT_EQ(modeOf(kept), 0604) << "a rewrite keeps the file's mode";
  }
}

// The umask is read, never set: setting it, even back at once, gives a file another thread
// makes at that moment the mode of the moment. No write of any kind calls it.
TEST(AtomicFile, WritingNeverSetsTheUmask) {
  const std::string dir = qelTestDataDir();
  qelTestWriteFile(dir + "/0.bank", "old");
  const int before = g_umaskCalls.load();
  EXPECT_TRUE(qelAtomicFile::writeWhole(dir + "/options.ini", "new", 3));
  EXPECT_TRUE(qelAtomicFile::writeWhole(dir + "/options.ini", "again", 5));
  for (const char* name : {"/0.bank", "/1.bank"}) {
    qelAtomicFile rewrite(dir + name, qelAtomicFile::Existing::Rewritten);
    EXPECT_TRUE(rewrite.write("new", 3) && rewrite.commit());
  }
  EXPECT_EQ(g_umaskCalls.load(), before);
}

// A file the system refuses to replace keeps its bytes, and the system's words come back.
TEST(AtomicFile, ARefusedReplaceKeepsTheTargetAndSaysWhy) {
  const std::string path = qelTestDataDir() + "/0.bank";
  qelTestWriteFile(path, "old");
  std::string failure;
  {
    qelTestRefusedReplace immutable;
    EXPECT_FALSE(qelAtomicFile::writeWhole(path, "new", 3, &failure));
  }
  EXPECT_EQ(failure, "Operation not permitted");
  EXPECT_EQ(qelTestReadFile(path), "old");
  EXPECT_EQ(filesIn(qelTestDataDir()), 1u);
}

// A removal says why it did not happen: a file its owner made read-only is not removed, a
// file the system refuses to remove stays, a file not there is not; a link goes, not the
// file it names.
TEST(AtomicFile, ARemovalSaysWhyItDidNotHappen) {
  const std::string path = qelTestDataDir() + "/0.bank";
  qelTestWriteFile(path, "old");
  std::string failure;
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EXPECT_FALSE(qelAtomicFile::remove(path, &failure));
  EXPECT_EQ(failure, "Read-only file (mode 0444)");
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  {
    qelTestRefusedReplace immutable;
    EXPECT_FALSE(qelAtomicFile::remove(path, &failure));
  }
  EXPECT_EQ(failure, "Operation not permitted");
  EXPECT_EQ(qelTestReadFile(path), "old");
  EXPECT_FALSE(qelAtomicFile::remove(qelTestDataDir() + "/none.bank", &failure));
  EXPECT_EQ(failure, "No such file or directory");
  const std::string link = qelTestDataDir() + "/1.bank";
  std::filesystem::create_symlink(path, link);
  EXPECT_TRUE(qelAtomicFile::remove(link, &failure));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
  EXPECT_EQ(qelTestReadFile(path), "old");
  EXPECT_TRUE(qelAtomicFile::remove(path));
  EXPECT_EQ(filesIn(qelTestDataDir()), 0u);
}

}  // namespace
