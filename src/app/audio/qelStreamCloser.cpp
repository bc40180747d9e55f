/*
 * Bounds the time the caller can lose to a stream that will not stop. The caller and a helper
 * thread share one Work record: the helper fills in the outcome under its lock, and the caller
 * waits on it until the time is up. Records of streams the library may still hold are kept in
 * m_kept, which hasPending and prune then read.
 */
#include "app/audio/qelStreamCloser.h"

#include "app/audio/qelPaStreamCallback.h"
#include "framework/qelLog.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

// Owned jointly by the caller and the helper, so a detached helper can still write its outcome
// after stopAndClose has returned.
struct qelStreamCloser::Work {
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  bool ok = false;
  bool leftOpen = false;
  std::shared_ptr<const void> keepAlive;
};

bool qelStreamCloser::clientGone(PaStream* stream, const qelAudioStreamCalls& calls) {
  // JACK marks a stream inactive without a stop only when the server shuts its client down.
  return calls.hostApiType(stream) == paJACK && calls.isActive(stream) != 1;
}

qelStreamCloser::Result qelStreamCloser::stopAndClose(PaStream* stream, const qelAudioStreamCalls& calls,
                                                      std::shared_ptr<const void> keepAlive) {
  auto work = std::make_shared<Work>();
  work->keepAlive = std::move(keepAlive);
  // Asked before any stop, since afterwards an inactive stream would no longer tell a lost client
  // from a normal end.
  if (clientGone(stream, calls)) {
    QEL_LOG(QEL_LOG_ERROR, "The audio server has dropped the stream's client: the stream is left open to the audio "
                           "library, which could neither stop nor close it");
    work->done = true;
    work->leftOpen = true;
    m_kept.push_back(work);
    return Result::LeftOpen;
  }
  std::thread helper([work, stream, stop = calls.stop, close = calls.close] {
    PaStream* s = stream;
    PaError stopError = paNoError;
    // The stop helper returns only a bool, so the error code is caught here to tell a timeout from
    // other failures. After another failure the close is still tried, but the result is Failed.
    const bool stopped = qelPaStopStream(s, [&](PaStream* p) { return stopError = stop(p); });
    // The library gave up waiting for its back end's thread: the stream's client is gone,
    // and a close would call into it.
    const bool leftOpen = !stopped && stopError == paTimedOut;
    if (leftOpen) QEL_LOG(QEL_LOG_ERROR, "The audio library gave up stopping the stream: it is left open, not closed");
    const bool closed = !leftOpen && qelPaCloseStream(&s, close);
    std::lock_guard<std::mutex> guard(work->lock);
    work->ok = stopped && closed;
    work->leftOpen = leftOpen;
    work->done = true;
    work->finished.notify_all();
  });
  std::unique_lock<std::mutex> guard(work->lock);
  // The predicate also covers a helper that was done before the wait began.
  if (work->finished.wait_for(guard, m_wait, [&] { return work->done; })) {
    const bool leftOpen = work->leftOpen, ok = work->ok;
    guard.unlock();
    helper.join();
    if (!leftOpen) return ok ? Result::Closed : Result::Failed;
    m_kept.push_back(work);
    return Result::LeftOpen;
  }
  guard.unlock();
  helper.detach();
  m_kept.push_back(work);
  QEL_LOG(QEL_LOG_ERROR, "The audio stream did not stop and close within %d ms; it is abandoned",
          static_cast<int>(m_wait.count()));
  return Result::Abandoned;
}

bool qelStreamCloser::finished(Work& work) {
  std::lock_guard<std::mutex> guard(work.lock);
  // An abandoned helper may be writing at this moment, hence the lock. If it ends with the stream
  // left open, its record stays for good.
  return work.done && !work.leftOpen;
}

bool qelStreamCloser::hasPending() const {
  return std::any_of(m_kept.begin(), m_kept.end(), [](const std::shared_ptr<Work>& w) { return !finished(*w); });
}

void qelStreamCloser::prune() {
  m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(), [](const std::shared_ptr<Work>& w) { return finished(*w); }),
               m_kept.end());
}
