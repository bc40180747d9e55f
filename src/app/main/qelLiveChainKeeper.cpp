#include "app/main/qelLiveChainKeeper.h"

#include "app/main/qelLiveChainFile.h"
#include "framework/qelChainChanges.h"
#include "framework/qelLog.h"
#include "framework/qelLogQuiet.h"

#include <chrono>
#include <string>

qelLiveChainKeeper::qelLiveChainKeeper(qelLiveChainFile& file)
    : m_file(file), m_schedule(qelChainChanges::count()) {}

qelLiveChainKeeper::~qelLiveChainKeeper() { stop(); }

void qelLiveChainKeeper::start() {
  m_schedule = qelChainWriteSchedule(qelChainChanges::count());
  if (!m_pTimer) {
    m_pTimer = std::make_unique<wxTimer>();
    m_pTimer->Bind(wxEVT_TIMER, &qelLiveChainKeeper::onTimer, this);
  }
  if (!m_pTimer->Start(kTickMs)) QEL_LOG(QEL_LOG_ERROR, "Could not start the timer that keeps the chain on disk");
}

void qelLiveChainKeeper::stop() {
  if (m_pTimer) m_pTimer->Stop();
  settle();
}

void qelLiveChainKeeper::settle() {
  m_file.settle();
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  takeOutcome(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void qelLiveChainKeeper::tick(int64_t nowMs) {
  // The chain handed at an earlier tick is written by now, as a rule: its outcome first.
  // While it is still being written, nothing else is handed.
  takeOutcome(nowMs);
  if (m_file.writing()) return;
  if (!m_schedule.due(nowMs, qelChainChanges::count())) return;
  std::string failure;
  qelLiveChainFile::Outcome outcome;
  {
    // Its capture's routine rows would land between a dragged knob's.
    const qelLogQuiet quiet;
    m_bWriting = true;
    outcome = m_file.writeChanged(failure);
    m_bWriting = false;
  }
  // A write handed on counts as done for the schedule; should it fail, its outcome says so
  // at a later tick, and the schedule tries again from then.
  if (outcome == qelLiveChainFile::Outcome::Handed) {
    m_schedule.done(nowMs, true);
    return;
  }
  m_schedule.done(nowMs, outcome != qelLiveChainFile::Outcome::Failed);
  report(outcome, failure);
}

void qelLiveChainKeeper::takeOutcome(int64_t nowMs) {
  std::string failure;
  std::optional<qelLiveChainFile::Outcome> outcome;
  {
    // A chain written keeps the bank and program shown in the options: routine rows too.
    const qelLogQuiet quiet;
    outcome = m_file.writtenOutcome(failure);
  }
  if (!outcome) return;
  // A write that failed is tried again from now; one that did not was counted when handed.
  if (*outcome == qelLiveChainFile::Outcome::Failed) m_schedule.done(nowMs, false);
  report(*outcome, failure);
}

void qelLiveChainKeeper::report(qelLiveChainFile::Outcome outcome, const std::string& failure) {
  if (outcome == qelLiveChainFile::Outcome::Failed) {
    if (!m_bFailing) QEL_LOG(QEL_LOG_WARNING, "The chain could not be written for the next start: %s", failure.c_str());
    m_bFailing = true;
    return;
  }
  if (m_bFailing) QEL_LOG(QEL_LOG_STATUS, "The chain is written for the next start again");
  m_bFailing = false;
  // A write that worked says nothing: a knob's drag would fill the log with them.
  if (outcome == qelLiveChainFile::Outcome::Written) ++m_iWrites;
}

void qelLiveChainKeeper::onTimer(wxTimerEvent&) {
  // The timer ticks in a box's or a dialog's loop too (the Tweak window, the device dialog):
  // what the user changed before it or inside it is kept meanwhile. Such a loop may also
  // run in the middle of a change to the chain, which the engine marks: not then. Nor from
  // a loop that this keeper's own write would run.
  if (m_bWriting || qelChainChanges::underWay()) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  tick(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
