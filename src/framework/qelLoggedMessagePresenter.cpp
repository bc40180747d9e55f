/*
 * Stands in as the current presenter for its lifetime, passing on questions and window calls and
 * answering other boxes with kHeld, which qelMessage() returns to its caller as OK.
 */
#include "framework/qelLoggedMessagePresenter.h"

#include "framework/qelLog.h"
#include "framework/qelMessage.h"

qelLoggedMessagePresenter::qelLoggedMessagePresenter() : m_pPrevious(qelMessageSetPresenter(this)) {}

// Nested instances must end in the reverse order of their making, or one that has ended is put
// back.
qelLoggedMessagePresenter::~qelLoggedMessagePresenter() { qelMessageSetPresenter(m_pPrevious); }

int32_t qelLoggedMessagePresenter::showModal(const std::string& text, const std::string& caption, int32_t style) {
  if (qelMessageAsks(style)) return m_pPrevious ? m_pPrevious->showModal(text, caption, style) : 0;
  // The text is in the log already; the caller's own box names what it said.
  QEL_LOG(QEL_LOG_STATUS, "Box not shown: the box that follows sums it up");
  return kHeld;
}

bool qelLoggedMessagePresenter::isTopLevelWindowOpen(qelWindowHandle window) {
  // With no earlier presenter the window counts as gone.
  return m_pPrevious != nullptr && m_pPrevious->isTopLevelWindowOpen(window);
}

void qelLoggedMessagePresenter::hideAndDestroy(qelWindowHandle window) {
  if (m_pPrevious) m_pPrevious->hideAndDestroy(window);
}
