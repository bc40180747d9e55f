#pragma once

// Writes the chain for the next start while the user works, so that no end of the process
// (a crash, a kill, a power cut) costs more than the last few seconds: a timer of the GUI
// thread asks the schedule at each tick and captures the chain, which the writer's thread
// enciphers and writes (qelLiveChainFile), the outcome taken at the next tick; also
// while a box or a modal dialog runs its loop, but never while the engine is in the middle
// of a change to the chain (qelChainChanges::underWay), and nothing is shown: a failed write
// is logged once, and the exit's box still tells of a chain that cannot be saved. GUI
// thread only.

#include "app/main/qelChainWriteSchedule.h"
#include "app/main/qelLiveChainFile.h"

#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <string>

class qelLiveChainKeeper {
 public:
  static constexpr int kTickMs = 500;

  explicit qelLiveChainKeeper(qelLiveChainFile& file);
  ~qelLiveChainKeeper();
  qelLiveChainKeeper(const qelLiveChainKeeper&) = delete;
  qelLiveChainKeeper& operator=(const qelLiveChainKeeper&) = delete;

  // From now on, changes are written; the changes made before are what the file holds.
  // The timer is made here, once the toolkit runs.
  void start();
  // The exit writes the chain itself, once the write under way is done.
  void stop();
  // One tick at nowMs (a steady clock's milliseconds); the timer's ticks come here.
  void tick(int64_t nowMs);
  // Returns once the chain handed last is written, its outcome taken.
  void settle();
  // The chain files this keeper wrote; only the tests count them, as a write that worked
  // says nothing in the log.
  int32_t writes() const { return m_iWrites; }

 private:
  void onTimer(wxTimerEvent& event);
  // The writer's outcome of the chain handed last, once there is one.
  void takeOutcome(int64_t nowMs);
  void report(qelLiveChainFile::Outcome outcome, const std::string& failure);

  qelLiveChainFile& m_file;
  qelChainWriteSchedule m_schedule;
  std::unique_ptr<wxTimer> m_pTimer;
  int32_t m_iWrites = 0;
  bool m_bFailing = false;  // the last write failed: the log said so once
  bool m_bWriting = false;  // inside a write
};
