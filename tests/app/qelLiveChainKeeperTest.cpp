// The chain kept on disk while the user works: a few seconds after a change the file holds
// what the exit would write, byte for byte, so a killed process loses nothing older; a drag
// writes it a bounded number of times; a write nobody asked for shows no box, and one that
// fails is logged once while the exit's box still tells of it.

#include "app/main/qelChainWriteSchedule.h"
#include "app/main/qelLiveChainFile.h"
#include "app/main/qelLiveChainKeeper.h"
#include "framework/qelAppPaths.h"
#include "framework/qelChainChanges.h"
#include "gui/qelWxTestApp.h"
#include "qelChainTestEngine.h"
#include "qelHeldWrites.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int64_t kTick = qelLiveChainKeeper::kTickMs;

// The times (ms) at which the schedule asks for a write, ticking every kTick from 0 to end,
// with the count moved at each time in changes, and every write succeeding.
std::vector<int64_t> writesAt(const std::vector<int64_t>& changes, int64_t end) {
  qelChainWriteSchedule schedule(0);
  uint64_t count = 0;
  size_t next = 0;
  std::vector<int64_t> writes;
  for (int64_t now = 0; now <= end; now += kTick) {
    while (next < changes.size() && changes[next] <= now) {
      ++count;
      ++next;
    }
    if (!schedule.due(now, count)) continue;
    writes.push_back(now);
    schedule.done(now, true);
  }
  return writes;
}

std::vector<int64_t> every(int64_t from, int64_t to, int64_t step) {
  std::vector<int64_t> out;
  for (int64_t t = from; t < to; t += step) out.push_back(t);
  return out;
}

TEST(ChainWriteSchedule, AChangeIsWrittenAFewSecondsLaterAndADragABoundedNumberOfTimes) {
  struct Case {
    const char* what;
    std::vector<int64_t> changes;
    int64_t end;
    std::vector<int64_t> writes;
  };
  const Case cases[] = {
      {"nothing changes", {}, 60000, {}},
      {"one change", {0}, 60000, {2000}},
      {"one change between ticks", {700}, 60000, {3000}},
      {"two changes within the settling time: one write holds both", {0, 1500}, 60000, {2000}},
      {"a change long after the last write", {0, 20000}, 60000, {2000, 22000}},
      // A knob dragged for ten seconds, a step every 50 ms: four writes, the last with the
      // end of the drag.
      {"a drag of ten seconds", every(0, 10000, 50), 60000, {2000, 5000, 8000, 11000}},
      // A minute's drag: never two writes closer than three seconds.
      {"a drag of a minute", every(0, 60000, 50), 70000, {2000, 5000, 8000, 11000, 14000, 17000, 20000, 23000,
                                                          26000, 29000, 32000, 35000, 38000, 41000, 44000, 47000,
                                                          50000, 53000, 56000, 59000, 62000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(writesAt(c.changes, c.end), c.writes);
  }
}

TEST(ChainWriteSchedule, AFailedWriteIsTriedAgainHalfAMinuteLater) {
  qelChainWriteSchedule schedule(7);
  EXPECT_FALSE(schedule.due(0, 7)) << "the count at start is what the file holds";
  EXPECT_FALSE(schedule.due(500, 8));
  ASSERT_TRUE(schedule.due(2500, 8));
  schedule.done(2500, false);
  EXPECT_FALSE(schedule.due(3000, 9)) << "a change does not bring the retry forward";
  EXPECT_FALSE(schedule.due(32000, 9));
  ASSERT_TRUE(schedule.due(32500, 9));
  schedule.done(32500, true);
  EXPECT_FALSE(schedule.pending());
  EXPECT_FALSE(schedule.due(60000, 9));
}

class LiveChainKeeper : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string base = qelTestMakeTempDir("chainkeeper");
    std::filesystem::create_directories(base + "/data");
    qelSetInstallationDir(base);
    qelSetDataDir("data");
    path = qelDataDir() + "/live_preset.dat";
    engine.chain = "chain of the last exit";
    qelTestWriteFile(path, engine.chain);
    file.restore();  // the test ticks the keeper by hand
  }
  void TearDown() override { qelResetAppPaths(); }
  // Runs a modal dialog's loop for ms; what the chain file holds just before it ends.
  std::string fileAfterModalLoop(int ms) {
    wxDialog dialog(nullptr, wxID_ANY, "Modal");
    wxTimer end;
    std::string seen;
    end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      seen = qelTestReadFile(path);
      dialog.EndModal(wxID_OK);
    });
    end.StartOnce(ms);
    dialog.ShowModal();
    return seen;
  }
  // Each tick's write is done before the next tick, as it is in the program, where a tick
  // comes half a second after the last.
  void tickUntil(int64_t end) {
    for (; now <= end; now += kTick) tickAndSettle();
  }
  void tickAndSettle() {
    keeper.tick(now);
    file.settle();
  }

  std::string path;
  qelChainTestEngine engine;
  qelChainTestWrapper wrapper{engine};
  qelLiveChainFile file{wrapper};
  qelLiveChainKeeper keeper{file};
  int64_t now = 0;
};

// What a SIGKILL a few seconds after a change leaves for the next start: the file the
// exit would write.
TEST_F(LiveChainKeeper, AFewSecondsAfterAChangeTheFileHoldsWhatTheExitWouldWrite) {
  qelTestMessagePresenter boxes;
  tickUntil(10000);
  EXPECT_EQ(engine.captures, 0) << "nothing changed: the chain is not even captured";
  engine.chain = "chain with a module added";
  qelChainChanges::mark();
  tickUntil(11500);
  EXPECT_EQ(qelTestReadFile(path), "chain of the last exit") << "not before the change has settled";
  tickUntil(13000);
  EXPECT_EQ(qelTestReadFile(path), "chain with a module added");
  EXPECT_EQ(keeper.writes(), 1);
  // The same bytes the exit writes.
  const std::string automatic = qelTestReadFile(path);
  ASSERT_TRUE(file.write());
  EXPECT_EQ(qelTestReadFile(path), automatic);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LiveChainKeeper, AChangeThatLeavesTheChainAsItWasWritesNothing) {
  qelChainChanges::mark();
  tickUntil(10000);
  EXPECT_EQ(engine.captures, 1);
  EXPECT_EQ(keeper.writes(), 0);
  // A knob turned and turned back.
  engine.chain = "chain with a knob turned";
  qelChainChanges::mark();
  engine.chain = "chain of the last exit";
  tickUntil(20000);
  EXPECT_EQ(keeper.writes(), 0);
}

TEST_F(LiveChainKeeper, ADragWritesTheFileABoundedNumberOfTimes) {
  for (int step = 0; step < 200; ++step) {
    engine.chain = "chain at knob step " + std::to_string(step);
    qelChainChanges::mark();
    tickAndSettle();
    now += 50;
  }
  tickUntil(30000);
  EXPECT_EQ(keeper.writes(), 4) << "ten seconds of drag";
  EXPECT_EQ(qelTestReadFile(path), "chain at knob step 199");
}

// A write that takes its time (a slow disk's fsync): the ticks go on without waiting for
// it and hand nothing else meanwhile; the changes made meanwhile are written after it.
TEST_F(LiveChainKeeper, TheTicksDoNotWaitForAWriteUnderWay) {
  qelHeldWrites writes;
  engine.chain = "chain with a module added";
  qelChainChanges::mark();
  for (; now <= 3000; now += kTick) keeper.tick(now);
  ASSERT_TRUE(writes.held()) << "the write is under way on the writer's thread";
  EXPECT_EQ(engine.captures, 1);
  for (int step = 0; step < 20; ++step, now += kTick) {
    engine.chain = "chain at knob step " + std::to_string(step);
    qelChainChanges::mark();
    keeper.tick(now);
  }
  EXPECT_EQ(engine.captures, 1) << "nothing is captured while the last capture is being written";
  EXPECT_EQ(qelTestReadFile(path), "chain of the last exit");
  EXPECT_EQ(keeper.writes(), 0);
  writes.release();
  tickUntil(now + 6000);
  EXPECT_EQ(keeper.writes(), 2);
  EXPECT_EQ(qelTestReadFile(path), "chain at knob step 19");
}

// A full disk or a folder in the file's place: the automatic writes show no box and say it
// once in the log, however long it lasts; the exit's one box is as it was.
TEST_F(LiveChainKeeper, AFailingWriteIsLoggedOnceAndShowsNoBox) {
  qelTestMessagePresenter boxes;
  qelTestLogRecorder log;
  std::filesystem::remove(path);
  std::filesystem::create_directories(path);
  engine.chain = "chain that cannot be written";
  qelChainChanges::mark();
  tickUntil(120000);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "The chain could not be written for the next start"), 1);
  EXPECT_EQ(engine.captures, 4) << "tried again every half minute";
  EXPECT_FALSE(file.write());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.rfind("The chain could not be saved for the next start:", 0), 0u);
  // Once the folder is gone the next try writes the chain.
  std::filesystem::remove(path);
  tickUntil(160000);
  EXPECT_EQ(qelTestReadFile(path), "chain that cannot be written");
  EXPECT_EQ(log.count(QEL_LOG_STATUS, "The chain is written for the next start again"), 1);
}

// A box or a dialog open after a change, or a change made inside it (the Tweak window's
// editors): the program's own timer writes the chain while its loop runs, so a crash while
// it stays open loses nothing; but never while the engine is in the middle of a change,
// which may itself be what runs the loop.
TEST_F(LiveChainKeeper, AChangeIsWrittenWhileAModalLoopRunsUnlessAChangeIsUnderWay) {
  if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
  struct Case {
    const char* what;
    bool changeUnderWay;
  };
  const Case cases[] = {{"a dialog open after the change", false}, {"a change under way", true}};
  int written = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qelTestWriteFile(path, "chain of the last exit");
    file.restore();
    keeper.start();
    engine.chain = std::string("chain before ") + c.what;
    qelChainChanges::mark();
    if (c.changeUnderWay) qelChainChanges::beginChange();
    // The dialog's loop runs for six seconds: twice the time a change waits to be written.
    const std::string insideLoop = fileAfterModalLoop(6000);
    if (c.changeUnderWay) {
      EXPECT_EQ(insideLoop, "chain of the last exit") << "nothing is written in the middle of a change";
      qelChainChanges::endChange();
      EXPECT_EQ(fileAfterModalLoop(4000), engine.chain) << "written once the change is over";
    } else {
      EXPECT_EQ(insideLoop, engine.chain) << "written while the dialog stays open";
    }
    keeper.stop();
    written = keeper.writes();
  }
  EXPECT_EQ(written, 2);
}

}  // namespace
