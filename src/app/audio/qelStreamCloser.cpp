#include "app/audio/qelStreamCloser.h"

#include "app/audio/qelPaStreamCallback.h"
#include "framework/qelLog.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

struct qelStreamCloser::Work {
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  bool ok = false;
};

qelStreamCloser::Result qelStreamCloser::stopAndClose(PaStream* stream, const qelAudioStreamCalls& calls,
                                                      std::shared_ptr<const void> keepAlive) {
  auto work = std::make_shared<Work>();
  std::thread helper([work, stream, stop = calls.stop, close = calls.close, keepAlive = std::move(keepAlive)] {
    PaStream* s = stream;
    const bool stopped = qelPaStopStream(s, stop);
    const bool closed = qelPaCloseStream(&s, close);
    std::lock_guard<std::mutex> guard(work->lock);
    work->ok = stopped && closed;
    work->done = true;
    work->finished.notify_all();
  });
  std::unique_lock<std::mutex> guard(work->lock);
  if (work->finished.wait_for(guard, m_wait, [&] { return work->done; })) {
    guard.unlock();
    helper.join();
    return work->ok ? Result::Closed : Result::Failed;
  }
  guard.unlock();
  helper.detach();
  m_abandoned.push_back(work);
  QEL_LOG(QEL_LOG_ERROR, "The audio stream did not stop and close within %d ms; it is abandoned",
          static_cast<int>(m_wait.count()));
  return Result::Abandoned;
}

bool qelStreamCloser::hasPending() {
  m_abandoned.erase(std::remove_if(m_abandoned.begin(), m_abandoned.end(),
                                   [](const std::shared_ptr<Work>& w) {
                                     std::lock_guard<std::mutex> guard(w->lock);
                                     return w->done;
                                   }),
                    m_abandoned.end());
  return !m_abandoned.empty();
}
