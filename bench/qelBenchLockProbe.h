#pragma once

// A thread in the audio thread's place: once per block period it takes the lock the audio
// thread takes for each block, times how long taking it took and keeps the longest wait.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

class qelBenchLockProbe {
 public:
  qelBenchLockProbe(std::recursive_mutex& lock, std::chrono::nanoseconds period)
      : m_lock(lock), m_period(period), m_thread([this] { run(); }) {}
  ~qelBenchLockProbe() {
    m_stop = true;
    m_thread.join();
  }
  qelBenchLockProbe(const qelBenchLockProbe&) = delete;
  qelBenchLockProbe& operator=(const qelBenchLockProbe&) = delete;

  // The longest wait since the last call, once a whole block that began after this call
  // has taken the lock: a wait that began while the caller held the lock counts here.
  std::chrono::nanoseconds takeLongestWait() {
    const uint64_t seen = m_blocks.load();
    while (m_blocks.load() < seen + 2) std::this_thread::sleep_for(m_period / 4);
    return std::chrono::nanoseconds(m_longest.exchange(0));
  }

 private:
  using Clock = std::chrono::steady_clock;

  void run() {
    Clock::time_point next = Clock::now();
    while (!m_stop.load()) {
      const Clock::time_point asked = Clock::now();
      { const std::lock_guard<std::recursive_mutex> held(m_lock); }
      const int64_t waited = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - asked).count();
      int64_t longest = m_longest.load();
      while (waited > longest && !m_longest.compare_exchange_weak(longest, waited)) {
      }
      m_blocks.fetch_add(1);
      // A block that waited long starts the next period at once, as a late callback does.
      next = std::max(next + m_period, Clock::now());
      std::this_thread::sleep_until(next);
    }
  }

  std::recursive_mutex& m_lock;
  const std::chrono::nanoseconds m_period;
  std::atomic<bool> m_stop{false};
  std::atomic<int64_t> m_longest{0};
  std::atomic<uint64_t> m_blocks{0};
  std::thread m_thread;  // last: it starts once the rest is in place
};
