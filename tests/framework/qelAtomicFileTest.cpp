#include "framework/qelAtomicFile.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestFullDisk.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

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

}  // namespace
