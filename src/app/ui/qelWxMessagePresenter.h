#pragma once

#include "framework/qelMessagePresenter.h"

// Message boxes through the standard wx message dialog.
class qelWxMessagePresenter : public qelMessagePresenter {
 public:
  int32_t showModal(const std::string& text, const std::string& caption, int32_t style) override;
  bool isTopLevelWindowOpen(qelWindowHandle window) override;
  void hideAndDestroy(qelWindowHandle window) override;

  // The answer flag for a dialog's return code.
  static int32_t answerOf(int returnCode);
};
