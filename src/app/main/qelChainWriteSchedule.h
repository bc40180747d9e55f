#pragma once

// When the chain changed is written for the next start: a few seconds after the first
// change seen since the last write, and never two writes closer than a few seconds, so
// that a knob dragged for a minute writes the file about twenty times, not at every step.
// A write that failed (a full disk) is tried again after half a minute, or at the next
// change after that. Pure timing, given the time and the change count at each tick.

#include <cstdint>
#include <limits>

class qelChainWriteSchedule {
 public:
  static constexpr int64_t kSettleMs = 2000;  // from the first change seen to its write
  static constexpr int64_t kGapMs = 3000;     // from one write to the next
  static constexpr int64_t kRetryMs = 30000;  // from a failed write to the next try

  explicit qelChainWriteSchedule(uint64_t changes) : m_seen(changes) {}

  // At each tick: true when the chain is to be written now.
  bool due(int64_t nowMs, uint64_t changes);
  // After the write due() asked for; written false when it failed.
  void done(int64_t nowMs, bool written);
  // A change seen, or a failed write, waits for its write; only the tests ask.
  bool pending() const { return m_bPending; }

 private:
  uint64_t m_seen;
  bool m_bPending = false;
  int64_t m_changedAt = 0;
  int64_t m_notBefore = std::numeric_limits<int64_t>::min();
};
