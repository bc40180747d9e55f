/*
 * Checks qelFile against real files in the test data folder: what each open mode does to existing
 * and missing files, how reads behave on errors, and which reason is given when a path does not
 * open. The mode test runs once per row of a table, while the others each build their own files.
 * Error texts are checked both as returned strings and as boxes caught by a test presenter.
 */
#include "framework/qelFile.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One open attempt: the mode number, whether the file is there beforehand, and what must come of
// it. When opens is true and afterWrite is null, the test reads the old content instead of
// writing.
struct ModeCase {
  const char* name;
  int32_t mode;
  bool existsBefore;
  bool opens;
  const char* afterWrite;  // content after writing "NEW" (null: writing must fail or is not tried)
};

class qelFileModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(qelFileModes, OpenAndWriteAsTheModeSays) {
  const ModeCase& c = GetParam();
  const std::string path = qelTestDataDir() + "/f.bin";
  // Rows with existsBefore false depend on f.bin being absent at this point, since the test does
  // not delete it.
  if (c.existsBefore) qelTestWriteFile(path, "OLD");
  qelFile f(path.c_str(), c.mode);
  ASSERT_EQ(f.IsOpened(), c.opens);
  if (!c.opens) return;
  if (c.afterWrite) {
    EXPECT_EQ(f.Write("NEW", 3), 3u);
    // Closed before the content is compared, so the check sees the finished file.
    f.Close();
    EXPECT_EQ(qelTestReadFile(path), c.afterWrite);
  } else {
    // Eight bytes are requested and three arrive; the zeros left in the buffer end the string for
    // the comparison.
    char buf[8] = {};
    EXPECT_EQ(f.read(buf, 8), 3);
    EXPECT_STREQ(buf, "OLD");
  }
}

// Modes 0 and 2 need an existing file, 1 and 3 create a missing one, and 4 refuses an existing
// one. Mode 3 keeps the old bytes and adds to them, giving OLDNEW, and an unlisted number such as
// 9 behaves as reading.
const ModeCase kModes[] = {
    {"ReadExisting", 0, true, true, nullptr},
    {"ReadMissing", 0, false, false, nullptr},
    {"WriteTruncates", 1, true, true, "NEW"},
    {"WriteCreates", 1, false, true, "NEW"},
    {"ReadWriteOverwrites", 2, true, true, "NEW"},
    {"ReadWriteMissing", 2, false, false, nullptr},
    {"AppendExisting", 3, true, true, "OLDNEW"},
    {"AppendCreates", 3, false, true, "NEW"},
    {"ExclusiveCreates", 4, false, true, "NEW"},
    {"ExclusiveRefusesExisting", 4, true, false, nullptr},
    {"UnknownModeReads", 9, true, true, nullptr},
};
// The row's name becomes part of the test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(All, qelFileModes, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(qelFileMode5, EmptiesTheFileAndReadsBack) {
  const std::string path = qelTestDataDir() + "/f.bin";
  qelTestWriteFile(path, "previous content");
  qelFile f(path.c_str(), 5);
  ASSERT_TRUE(f.IsOpened());
  EXPECT_EQ(f.Length(), 0);
  EXPECT_EQ(f.Write("abc", 3), 3u);
  // The write leaves the position at 3, the end of the file; without going back the read would
  // find nothing.
  f.Seek(0);
  char buf[4] = {};
  EXPECT_EQ(f.read(buf, 3), 3);
  EXPECT_STREQ(buf, "abc");
}

TEST(qelFileRead, ErrorsReadAsZero) {
  // An empty path does not open. Reading such an object, or one opened for writing only, gives 0
  // and not a negative error value.
  qelFile notOpen("", 0);
  char buf[4];
  EXPECT_EQ(notOpen.read(buf, 4), 0);
  const std::string path = qelTestDataDir() + "/w.bin";
  qelFile writeOnly(path.c_str(), 1);
  EXPECT_EQ(writeOnly.read(buf, 4), 0);
}

TEST(qelFileReadAll, WholeFileEmptyFileAndShortRead) {
  const std::string path = qelTestDataDir() + "/all.bin";
  // The explicit length keeps the embedded zero and what follows it; built from the bare literal,
  // the string would end after one byte.
  const std::string bytes("a\0b\xff", 4);
  qelTestWriteFile(path, bytes);
  int32_t length = -1;
  {
    qelFile f(path.c_str(), 0);
    f.Seek(2);  // readAll starts from the beginning whatever the position
    auto data = f.readAll(length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), 4), bytes);
  }
  qelTestWriteFile(path, "");
  {
    qelFile f(path.c_str(), 0);
    auto data = f.readAll(length);
    // An empty file gives a non-null buffer with length 0, while a failed read gives null with
    // length 0. Callers must test the pointer to tell the two apart.
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(length, 0);
  }
  {
    qelFile f(path.c_str(), 1);  // a descriptor that cannot be read yields fewer bytes than its length
    // Gives the file a length of 3, so that the failing read has fewer bytes than it expects.
    f.Write("xyz", 3);
    length = -1;
    EXPECT_EQ(f.readAll(length), nullptr);
    EXPECT_EQ(length, 0);
  }
}

TEST(qelFileOpenError, TellsTheUserWhy) {
  // Collects the boxes in shown, so it has to exist before the first report.
  qelTestMessagePresenter box;
  const std::string dir = qelTestDataDir();
  const std::string file = dir + "/there.bin";
  qelTestWriteFile(file, "x");
  qelFile::reportOpenError(dir.c_str());
  qelFile::reportOpenError((dir + "/missing.bin").c_str());
  // This file exists and can be opened, so no specific reason applies and the catch-all text is
  // used.
  qelFile::reportOpenError(file.c_str());
  ASSERT_EQ(box.shown.size(), 3u);
  EXPECT_EQ(box.shown[0].text, "Tried to open file " + dir + "\nbut it is really a directory.");
  EXPECT_EQ(box.shown[1].text, "The file " + dir + "/missing.bin\ndoes not seem to exist.");
  EXPECT_EQ(box.shown[2].text, "Unknown error opening file " + file);
  for (const auto& b : box.shown) EXPECT_EQ(b.style, kQelBoxOkError);
  // Permission bits do not stop root from reading, so the permission case is left out when the
  // tests run as root.
  if (geteuid() != 0) {
    std::filesystem::permissions(file, std::filesystem::perms::none);
    qelFile::reportOpenError(file.c_str());
    ASSERT_EQ(box.shown.size(), 4u);
    EXPECT_EQ(box.shown[3].text, "You do not have read permission to the file\n" + file);
  }
}

// Why a path does not open, without the catch-all line: a named pipe is said to be no
// regular file (never opened to find out), and a file that opens has no open problem.
TEST(qelFileOpenError, ProblemsNameTheTrueReasonOnly) {
  const std::string dir = qelTestDataDir();
  const std::string file = dir + "/plain.bin";
  const std::string fifo = dir + "/pipe.wav";
  qelTestWriteFile(file, "x");
  // mkfifo fails if the name already exists, so a pipe left by an earlier run is removed first.
  // Opening a pipe for reading can block until a writer appears, which is why its kind has to be
  // found without opening it.
  std::filesystem::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string problem;
  } rows[] = {
      {fifo, "The file " + fifo + "\nis not a regular file (a named pipe, a device or a socket)."},
      {dir + "/gone.bin", "The file " + dir + "/gone.bin\ndoes not seem to exist."},
      {file, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(qelFile::openProblem(row.path.c_str()), row.problem);
    // openErrorText passes a known problem on unchanged and puts the catch-all line in place of an
    // empty one.
    EXPECT_EQ(qelFile::openErrorText(row.path.c_str()),
              row.problem.empty() ? "Unknown error opening file " + row.path : row.problem);
  }
}

}  // namespace
