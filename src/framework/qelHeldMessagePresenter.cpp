/*
 * Queues boxes that only inform until release() empties the queue through the inner presenter; one
 * mutex guards the flag and the queue.
 */
#include "framework/qelHeldMessagePresenter.h"

#include "framework/qelLog.h"
#include "framework/qelMessage.h"

#include <wx/defs.h>

int32_t qelHeldMessagePresenter::showModal(const std::string& text, const std::string& caption, int32_t style) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_bHolding && !qelMessageAsks(style)) {
      bool known = false;
      // Style is not compared, so a repeat with another icon is dropped and the first one's style
      // stays.
      for (const Held& h : m_held) known = known || (h.text == text && h.caption == caption);
      if (!known) m_held.push_back({text, caption, style});
      QEL_LOG(QEL_LOG_STATUS, "Box held until the main window is up");
      return kHeld;
    }
  }
  return m_inner.showModal(text, caption, style);
}

void qelHeldMessagePresenter::release() {
  std::vector<Held> held;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_bHolding) return;
    m_bHolding = false;
    // Swapped out under the lock but shown after it: a box runs a modal loop, and a box raised
    // from there locks m_lock again.
    held.swap(m_held);
  }
  for (const Held& h : held) qelMessageShowHeld(m_inner, h.text, h.caption, h.style);
}

bool qelHeldMessagePresenter::holding() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_bHolding;
}
