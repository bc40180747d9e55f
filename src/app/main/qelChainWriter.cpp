/*
 * Moves one capture at a time from hand() through run() and write() into m_result, where
 * takeResult() collects it. One mutex guards the job, the flags, the result and the bytes known to
 * be on disk. One condition variable serves both the thread waiting for work and settle() waiting
 * for its end, hence notify_all.
 */
#include "app/main/qelChainWriter.h"

#include "engine/preset/qelLivePreset.h"
#include "framework/qelLogQuiet.h"

qelChainWriter::~qelChainWriter() {
  {
    std::lock_guard<std::mutex> held(m_lock);
    m_bStop = true;
  }
  m_wake.notify_all();
  // A job still queued is written before the join returns, since run() looks at the job, not at
  // m_bStop, when it wakes.
  if (m_thread.joinable()) m_thread.join();
}

void qelChainWriter::hand(qelChainCapture capture, std::string path) {
  {
    std::lock_guard<std::mutex> held(m_lock);
    m_job = std::move(capture);
    m_path = std::move(path);
    m_result.reset();
    // The thread comes with the first write: a session that changes nothing has none.
    if (!m_thread.joinable()) m_thread = std::thread(&qelChainWriter::run, this);
  }
  m_wake.notify_all();
}

bool qelChainWriter::busy() const {
  std::lock_guard<std::mutex> held(m_lock);
  return m_job.has_value() || m_bWriting || m_result.has_value();
}

std::optional<qelChainWriter::Result> qelChainWriter::takeResult() {
  std::lock_guard<std::mutex> held(m_lock);
  std::optional<Result> result = std::move(m_result);
  // A moved-from optional still holds a value; without the reset busy() would stay true.
  m_result.reset();
  return result;
}

void qelChainWriter::settle() {
  std::unique_lock<std::mutex> held(m_lock);
  m_wake.wait(held, [this] { return !m_job.has_value() && !m_bWriting; });
}

void qelChainWriter::setOnDisk(std::vector<uint8_t> bytes) {
  std::lock_guard<std::mutex> held(m_lock);
  m_onDisk = std::move(bytes);
}

void qelChainWriter::run() {
  // Its enciphering's and its write's routine rows would land between a dragged knob's.
  const qelLogQuiet quiet;
  std::unique_lock<std::mutex> held(m_lock);
  for (;;) {
    m_wake.wait(held, [this] { return m_bStop || m_job.has_value(); });
    if (!m_job.has_value()) return;  // stopped, nothing left to write
    const qelChainCapture capture = std::move(*m_job);
    const std::string path = m_path;
    m_job.reset();
    // Set under the same lock that empties m_job, so busy() and settle() see no idle gap between
    // the two.
    m_bWriting = true;
    // write() takes this non-recursive mutex itself, and busy() must not block during the disk
    // write.
    held.unlock();
    Result result = write(capture, path);
    held.lock();
    m_bWriting = false;
    m_result = std::move(result);
    m_wake.notify_all();
  }
}

qelChainWriter::Result qelChainWriter::write(const qelChainCapture& capture, const std::string& path) {
  std::vector<uint8_t> chunk;
  if (!capture.seal(chunk)) return {Outcome::Failed, path + "\n(no chain to write)"};
  {
    std::lock_guard<std::mutex> held(m_lock);
    if (chunk == m_onDisk) return {Outcome::Unchanged, {}};
  }
  std::string reason;
  if (!qelWriteLivePreset(chunk, path, &reason))
    return {Outcome::Failed, path + "\n(" + (reason.empty() ? "no chain to write" : reason) + ")"};
  std::lock_guard<std::mutex> held(m_lock);
  // Reached only after a successful write, so the same bytes are tried again after a failure.
  m_onDisk = std::move(chunk);
  return {Outcome::Written, {}};
}
