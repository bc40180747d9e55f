#pragma once

// Message boxes held back while the program starts: before the main window is up, a box
// that only informs (an OK button) waits instead of stacking over the splash, and each
// different text is shown once, in order, when release() is called. A box that asks a
// question is shown at once, since start-up goes on by its answer. Boxes after the
// release go straight through.

#include "framework/qelMessagePresenter.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

class qelHeldMessagePresenter : public qelMessagePresenter {
 public:
  // Boxes reach the screen through inner, which stays the caller's.
  explicit qelHeldMessagePresenter(qelMessagePresenter& inner) : m_inner(inner) {}

  int32_t showModal(const std::string& text, const std::string& caption, int32_t style) override;
  bool isTopLevelWindowOpen(qelWindowHandle window) override { return m_inner.isTopLevelWindowOpen(window); }
  void hideAndDestroy(qelWindowHandle window) override { m_inner.hideAndDestroy(window); }

  // Shows what was held and lets later boxes through.
  void release();
  bool holding() const;

 private:
  struct Held {
    std::string text;
    std::string caption;
    int32_t style;
  };
  qelMessagePresenter& m_inner;
  mutable std::mutex m_lock;
  bool m_bHolding = true;
  std::vector<Held> m_held;
};
