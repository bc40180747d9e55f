#pragma once

// The live chain's writer thread: the chain captured on the GUI thread is enciphered and
// written here, so that the user's window does not wait a write's enciphering and its
// fsyncs every few seconds while a knob turns. One capture at a time: the keeper hands the
// next one only after the last was written, and every other writer of the file (the exit,
// the write before a plug-in's editor opens) waits for the writer first, so the file ends
// with the newest chain and the same bytes as a write on the caller's own thread. It shows
// nothing: the outcome is taken back on the GUI thread.

#include "engine/preset/qelChainCapture.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class qelChainWriter {
 public:
  enum class Outcome { Written, Unchanged, Failed };
  struct Result {
    Outcome outcome;
    std::string failure;  // the file and the system's reason, for a failed write
  };

  qelChainWriter() = default;
  ~qelChainWriter();  // waits for a write under way
  qelChainWriter(const qelChainWriter&) = delete;
  qelChainWriter& operator=(const qelChainWriter&) = delete;

  // Enciphers capture and writes it to path, unless those are the bytes the file holds.
  // Only when nothing is under way (busy() false).
  void hand(qelChainCapture capture, std::string path);
  // A handed capture is not written yet, or its result not taken.
  bool busy() const;
  // The handed capture's result once it is written; none while it is under way or when
  // nothing was handed.
  std::optional<Result> takeResult();
  // Returns once no write is under way (its result stays to be taken).
  void settle();
  // What the file holds as this session knows it (read at start, written by another
  // writer); only while settled.
  void setOnDisk(std::vector<uint8_t> bytes);

 private:
  void run();
  Result write(const qelChainCapture& capture, const std::string& path);

  mutable std::mutex m_lock;
  std::condition_variable m_wake;
  std::thread m_thread;
  std::optional<qelChainCapture> m_job;
  std::string m_path;
  bool m_bWriting = false;  // the job is being written
  bool m_bStop = false;
  std::optional<Result> m_result;
  std::vector<uint8_t> m_onDisk;  // the writer thread's while it writes
};
