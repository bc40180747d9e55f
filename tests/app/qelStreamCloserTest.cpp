// The closer answers whether the audio library still holds a stream it was given without
// changing what it keeps: a stop and close that came back late lets go of the library at
// once, and what its stream's callback used is let go only when the closer is pruned. A
// stream left open holds the library, and what it uses, for good.

#include "app/audio/qelStreamCloser.h"

#include "support/qelTestLogRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A stop that hangs until released, then answers stopResult.
class HangingStop {
 public:
  explicit HangingStop(PaError stopResult) : m_result(stopResult) {}
  qelAudioStreamCalls calls() {
    qelAudioStreamCalls c;
    c.stop = [this](PaStream*) {
      std::unique_lock<std::mutex> guard(m_lock);
      m_released.wait(guard, [this] { return m_free; });
      return m_result;
    };
    c.close = [](PaStream*) { return paNoError; };
    c.isActive = [](PaStream*) { return 1; };
    c.hostApiType = [](PaStream*) { return paALSA; };
    return c;
  }
  void release() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_free = true;
    m_released.notify_all();
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_released;
  bool m_free = false;
  PaError m_result;
};

struct LateRow {
  const char* what;
  PaError stopResult;
  bool heldForGood;  // the library gave up the stop: the stream stays open to it
};

TEST(StreamCloser, AskingChangesNothingAndPruningLetsGoOfFinishedClosesOnly) {
  const LateRow rows[] = {
      {"stopped late, then closed", paNoError, false},
      {"stop given up, left open", paTimedOut, true},
  };
  for (const LateRow& row : rows) {
    SCOPED_TRACE(row.what);
    qelTestLogRecorder log;
    HangingStop stop(row.stopResult);
    qelStreamCloser closer(std::chrono::milliseconds(20));
    EXPECT_FALSE(closer.hasPending());
    auto used = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = used;
    int stream = 0;
    EXPECT_EQ(closer.stopAndClose(reinterpret_cast<PaStream*>(&stream), stop.calls(), std::move(used)),
              qelStreamCloser::Result::Abandoned);
    EXPECT_TRUE(closer.hasPending()) << "the stop still runs";
    closer.prune();
    EXPECT_TRUE(closer.hasPending()) << "a stop that runs is kept";
    EXPECT_FALSE(watch.expired());

    stop.release();
    for (int i = 0; i < 2000 && closer.hasPending() && log.count(QEL_LOG_ERROR, "left open, not closed") == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(closer.hasPending(), row.heldForGood) << "the same answer every time";
    EXPECT_FALSE(watch.expired()) << "the question lets go of nothing";
    closer.prune();
    EXPECT_EQ(closer.hasPending(), row.heldForGood);
    // The helper thread lets go of its own share as it ends.
    for (int i = 0; i < 2000 && !row.heldForGood && !watch.expired(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(watch.expired(), !row.heldForGood) << "pruning lets go of a finished close only";
  }
}

}  // namespace
