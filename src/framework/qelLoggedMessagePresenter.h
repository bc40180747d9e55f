#pragma once

// While it lives, a box that only informs is written to the session log and not shown:
// for a load whose caller sums up in one box of its own what the load passed over. A box
// that asks is shown through the presenter installed before, since the load goes on by its
// answer. Installs itself on construction and puts the earlier presenter back on
// destruction; GUI thread only, around one call.

#include "framework/qelMessagePresenter.h"

class qelLoggedMessagePresenter : public qelMessagePresenter {
 public:
  qelLoggedMessagePresenter();
  ~qelLoggedMessagePresenter() override;
  qelLoggedMessagePresenter(const qelLoggedMessagePresenter&) = delete;
  qelLoggedMessagePresenter& operator=(const qelLoggedMessagePresenter&) = delete;

  int32_t showModal(const std::string& text, const std::string& caption, int32_t style) override;
  bool isTopLevelWindowOpen(qelWindowHandle window) override;
  void hideAndDestroy(qelWindowHandle window) override;

 private:
  qelMessagePresenter* m_pPrevious;
};
