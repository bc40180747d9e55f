// One program per data folder: the lock is held by the first program, found held by a
// second one without a change to the folder, dropped when its program ends however it
// ends, never passed to a program it starts, and missing (nothing known) where no lock
// can be made.

#include "framework/qelDataFolderLock.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestUnwritableFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

extern char** environ;

namespace {

using State = qelDataFolderLock::State;

// Every file of a folder with its size and last change, to see that nothing changed.
std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> filesOf(const std::string& folder) {
  std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = {entry.is_regular_file() ? entry.file_size() : 0,
                                               entry.last_write_time()};
  return files;
}

TEST(DataFolderLock, TheFirstHoldsTheFolderAndASecondFindsItHeldWithoutAChange) {
  const std::string folder = qelTestMakeTempDir("lock") + "/new/data";
  qelDataFolderLock first;
  EXPECT_EQ(first.take(folder), State::Held);
  EXPECT_EQ(first.state(), State::Held);
  EXPECT_TRUE(std::filesystem::is_directory(folder)) << "a missing folder is made";
  EXPECT_EQ(std::filesystem::file_size(folder + qelDataFolderLock::kFileName), 0u);
  std::ofstream(folder + "/options.ini") << "[options]\r\n";
  const auto before = filesOf(folder);
  qelDataFolderLock second;
  EXPECT_EQ(second.take(folder), State::HeldElsewhere);
  EXPECT_EQ(second.take(folder + "/"), State::HeldElsewhere) << "another name of the same folder";
  EXPECT_EQ(filesOf(folder), before);
  qelDataFolderLock elsewhere;
  EXPECT_EQ(elsewhere.take(qelTestMakeTempDir("other")), State::Held) << "another folder is free";
  first.release();
  EXPECT_EQ(first.state(), State::Unavailable);
  EXPECT_EQ(second.take(folder), State::Held);
  EXPECT_EQ(first.take(folder), State::HeldElsewhere);
}

TEST(DataFolderLock, AProgramThatEndsHoweverItEndsLetsTheFolderGo) {
  const std::string folder = qelTestMakeTempDir("lock");
  // 0: it ends by itself without letting go; else it is killed by that signal.
  for (const int signal : {0, SIGTERM, SIGKILL}) {
    SCOPED_TRACE(signal);
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(go[1]);
      auto* held = new qelDataFolderLock;  // never released
      const char taken = held->take(folder) == State::Held ? 'y' : 'n';
      char nothing = 0;
      (void)!::write(ready[1], &taken, 1);
      (void)!::read(go[0], &nothing, 1);
      _exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(taken, 'y');
    qelDataFolderLock later;
    EXPECT_EQ(later.take(folder), State::HeldElsewhere) << "while it runs";
    if (signal != 0) ::kill(child, signal);
    ::close(go[1]);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(later.take(folder), State::Held) << "once it ended";
  }
}

TEST(DataFolderLock, AProgramItStartsDoesNotKeepTheFolder) {
  const std::string folder = qelTestMakeTempDir("lock");
  qelDataFolderLock first;
  ASSERT_EQ(first.take(folder), State::Held);
  pid_t child = 0;
  char sleepName[] = "sleep";
  char seconds[] = "30";
  char* argv[] = {sleepName, seconds, nullptr};
  ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
  first.release();
  qelDataFolderLock next;
  EXPECT_EQ(next.take(folder), State::Held);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

TEST(DataFolderLock, WhereNoLockCanBeMadeNothingIsKnownAndNothingMade) {
  const std::string base = qelTestMakeTempDir("lock");
  std::ofstream(base + "/plain") << "not a folder";
  const qelTestUnwritableFolder unwritable;
  if (unwritable.reason().empty()) GTEST_SKIP() << "no unwritable folder can be made for this user";
  for (const std::string& folder : {base + "/plain", base + "/plain/data", std::string(), unwritable.dir()}) {
    SCOPED_TRACE(folder);
    qelDataFolderLock lock;
    EXPECT_EQ(lock.take(folder), State::Unavailable);
  }
  EXPECT_TRUE(std::filesystem::is_empty(unwritable.dir()));
  std::ifstream plain(base + "/plain");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(plain), {}), "not a folder");
  // A lock file that the folder kept from when it took files still locks.
  const qelTestUnwritableFolder kept({qelDataFolderLock::kFileName + 1});
  qelDataFolderLock first;
  qelDataFolderLock second;
  EXPECT_EQ(first.take(kept.dir()), State::Held);
  EXPECT_EQ(second.take(kept.dir()), State::HeldElsewhere);
}

TEST(DataFolderLock, TheBoxNamesTheFolderAndWhatToDo) {
  EXPECT_EQ(qelDataFolderLock::runningText("/home/u/.local/share/tessaron-jyx"),
            "Tessaron Jyx already runs on the data folder\n/home/u/.local/share/tessaron-jyx\n\nThis start ends and "
            "leaves the folder's files to the program that runs; switch to its window. To run a second program at "
            "the same time, name another data folder in TESSARON_JYX_DATA_DIR.");
}

}  // namespace
