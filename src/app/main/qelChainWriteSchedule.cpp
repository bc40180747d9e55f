#include "app/main/qelChainWriteSchedule.h"

bool qelChainWriteSchedule::due(int64_t nowMs, uint64_t changes) {
  if (changes != m_seen) {
    m_seen = changes;
    if (!m_bPending) {
      m_bPending = true;
      m_changedAt = nowMs;
    }
  }
  return m_bPending && nowMs - m_changedAt >= kSettleMs && nowMs >= m_notBefore;
}

void qelChainWriteSchedule::done(int64_t nowMs, bool written) {
  m_notBefore = nowMs + (written ? kGapMs : kRetryMs);
  // A failed write stays due: the chain on disk is still the older one.
  m_bPending = !written;
  m_changedAt = nowMs;
}
