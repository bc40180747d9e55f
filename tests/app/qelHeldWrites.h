#pragma once

// The system's write call (qelAtomicFile's), held on every thread but the one that installs
// it until released: a file write under way on another thread (the live chain's writer),
// for as long as a test likes. Restores the system's call when it goes.

#include "framework/qelAtomicFile.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class qelHeldWrites {
 public:
  qelHeldWrites() {
    State& s = state();
    std::lock_guard<std::mutex> held(s.lock);
    s.free = std::this_thread::get_id();
    s.released = false;
    s.waiting = 0;
    qelAtomicFile::setWriteCall(&write);
  }
  ~qelHeldWrites() {
    release();
    qelAtomicFile::setWriteCall(nullptr);
  }
  qelHeldWrites(const qelHeldWrites&) = delete;
  qelHeldWrites& operator=(const qelHeldWrites&) = delete;

  // Waits (at most ten seconds) until another thread is held inside a write call.
  bool held() {
    State& s = state();
    std::unique_lock<std::mutex> lock(s.lock);
    return s.change.wait_for(lock, std::chrono::seconds(10), [&s] { return s.waiting > 0; });
  }
  // Lets every write through from now on.
  void release() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.lock);
    s.released = true;
    s.change.notify_all();
  }

 private:
  struct State {
    std::mutex lock;
    std::condition_variable change;
    std::thread::id free;
    bool released = false;
    int waiting = 0;  // write calls held now
  };
  static State& state() {
    static State s;
    return s;
  }
  static ssize_t write(int fd, const void* data, size_t size) {
    State& s = state();
    if (std::this_thread::get_id() != s.free) {
      std::unique_lock<std::mutex> lock(s.lock);
      ++s.waiting;
      s.change.notify_all();
      s.change.wait(lock, [&s] { return s.released; });
      --s.waiting;
    }
    return ::write(fd, data, size);
  }
};
