#pragma once

// Writes the chain for the next start while the user works, so that no end of the process
// (a crash, a kill, a power cut) costs more than the last few seconds: a timer of the GUI
// thread asks the schedule at each tick and writes through the exit's own writer, also
// while a box or a modal dialog runs its loop, but never while the engine is in the middle
// of a change to the chain (qelChainChanges::underWay), and nothing is shown: a failed write
// is logged once, and the exit's box still tells of a chain that cannot be saved. GUI
// thread only.

#include "app/main/qelChainWriteSchedule.h"

#include <wx/timer.h>

#include <cstdint>
#include <memory>

class qelLiveChainFile;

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
  // The exit writes the chain itself.
  void stop();
  // One tick at nowMs (a steady clock's milliseconds); the timer's ticks come here.
  void tick(int64_t nowMs);
  // The chain files this keeper wrote; only the tests count them, as a write that worked
  // says nothing in the log.
  int32_t writes() const { return m_iWrites; }

 private:
  void onTimer(wxTimerEvent& event);

  qelLiveChainFile& m_file;
  qelChainWriteSchedule m_schedule;
  std::unique_ptr<wxTimer> m_pTimer;
  int32_t m_iWrites = 0;
  bool m_bFailing = false;  // the last write failed: the log said so once
  bool m_bWriting = false;  // inside a write
};
