#include "framework/qelAtomicFile.h"
#include "support/qelTestDataDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

size_t filesIn(const std::string& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(AtomicFile, CommitReplacesTheTarget) {
  const std::string path = qelTestDataDir() + "/prefs.dat";
  std::ofstream(path) << "old content";
  qelAtomicFile f(path);
  ASSERT_TRUE(f.isOpen());
  EXPECT_TRUE(f.write("new ", 4));
  EXPECT_EQ(slurp(path), "old content");  // untouched until the commit
  EXPECT_TRUE(f.write("content", 7));
  EXPECT_TRUE(f.commit());
  EXPECT_EQ(slurp(path), "new content");
  EXPECT_EQ(filesIn(qelTestDataDir()), 1u);
}

TEST(AtomicFile, AbandonedWriterLeavesTheTargetAndNoTemporary) {
  const std::string path = qelTestDataDir() + "/bank.dat";
  std::ofstream(path) << "keep me";
  {
    qelAtomicFile f(path);
    f.write("partial", 7);
  }
  EXPECT_EQ(slurp(path), "keep me");
  EXPECT_EQ(filesIn(qelTestDataDir()), 1u);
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

}  // namespace
