#include "framework/qelAtomicFile.h"
#include "framework/qelFile.h"
#include "framework/qelLog.h"
#include "framework/qelRegularFile.h"
#include "framework/qelTextFile.h"
#include "framework/qelmmFileHandling.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestNoFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using R = qelRegularFile::Refusal;

R refusalOf(qelNoFile kind) { return kind == qelNoFile::Folder ? R::Folder : R::NotAFile; }

// A regular file opens as a blocking descriptor (the readers read it as any file); nothing
// there is Missing, as is an empty name. None of them is something that is no file.
TEST(RegularFile, ARegularFileOpensBlockingAndNothingThereIsMissing) {
  const std::string path = qelTestDataDir() + "/plain.bin";
  qelTestWriteFile(path, "bytes");
  R why = R::Failed;
  const int fd = qelRegularFile::open(path, &why);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(why, R::None);
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  char got[8] = {};
  EXPECT_EQ(::read(fd, got, sizeof got), 5);
  ::close(fd);
  EXPECT_EQ(qelRegularFile::open(qelTestDataDir() + "/gone.bin", &why), -1);
  EXPECT_EQ(why, R::Missing);
  EXPECT_EQ(qelRegularFile::open("", &why), -1);
  EXPECT_EQ(why, R::Missing);
  EXPECT_EQ(qelRegularFile::whatIsAt(path), R::None);
  EXPECT_EQ(qelRegularFile::whatIsAt(qelTestDataDir() + "/gone.bin"), R::Missing);
  for (const R what : {R::None, R::Missing, R::Failed}) EXPECT_FALSE(qelRegularFile::isNoFile(what));
}

// Each thing that is no file, through the opener and the framework's readers and writer
// of files: refused at once with one log line in the import's words, nothing read, and
// left where it is (a write never takes its name).
TEST(RegularFile, NoFileIsWaitedOnReadOrReplaced) {
  for (const qelNoFileRow& row : kQelNoFiles) {
    SCOPED_TRACE(row.name);
    const std::string path = qelTestDataDir() + "/options.ini";
    ASSERT_TRUE(qelMakeNoFile(path, row.kind));
    const std::string words = row.kind == qelNoFile::Folder
                                  ? "\"" + path + "\" is a folder, not a file."
                                  : "\"" + path + "\" is not a regular file (a named pipe, a device or a socket).";
    EXPECT_EQ(qelRegularFile::refusalText(path, refusalOf(row.kind)), words);
    EXPECT_EQ(qelRegularFile::whatIsAt(path), refusalOf(row.kind));
    qelPipeWatch watch(path);
    qelTestLogRecorder log;
    R why = R::None;
    EXPECT_EQ(qelRegularFile::open(path, &why), -1);
    EXPECT_EQ(why, refusalOf(row.kind));
    EXPECT_TRUE(qelRegularFile::isNoFile(why));
    EXPECT_FALSE(qelRegularFile::openStream(path, &why));
    EXPECT_FALSE(qelFile(path.c_str(), 0).IsOpened());
    qelTextFile text;
    EXPECT_FALSE(text.Open(wxString::FromUTF8(path)));
    qelmmFileHandling wave(wxString::FromUTF8(path), qelContainerKind::kRiff, false);
    EXPECT_FALSE(wave.isOpen());
    EXPECT_FALSE(watch.waited()) << "a reader waited on the pipe";
    EXPECT_EQ(log.count(QEL_LOG_WARNING, "It is passed over."), 5);
    std::string failure;
    EXPECT_FALSE(qelAtomicFile::writeWhole(path, "new", 3, &failure));
    EXPECT_EQ(failure, row.kind == qelNoFile::Folder ? "Is a directory"
                                                     : "Not a regular file (a named pipe, a device or a socket)");
    EXPECT_TRUE(qelNoFileStays(path, row.kind));
  }
}

}  // namespace
