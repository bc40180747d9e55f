#pragma once

// How a message box reaches the user. The host installs a presenter built on the
// standard message dialog; tests install a scripted recorder. Everything below the
// GUI layer sees windows only as opaque handles.

#include <cstdint>
#include <string>

using qelWindowHandle = const void*;

class qelMessagePresenter {
 public:
  // Not an answer yet: the box was held back and is shown, and its answer logged, later.
  static constexpr int32_t kHeld = -1;

  virtual ~qelMessagePresenter() = default;
  // Shows a modal box (no parent, default position) of a style of qelMessage.h and returns
  // its answer there (kQelAnswerYes, kQelAnswerOk, kQelAnswerNo or kQelAnswerCancel); kHeld
  // for a box that waits to be shown later (the caller goes on as after OK); anything else
  // means no answer.
  virtual int32_t showModal(const std::string& text, const std::string& caption, int32_t style) = 0;
  // True when the window is among the open top-level windows.
  virtual bool isTopLevelWindowOpen(qelWindowHandle window) = 0;
  // Hides and destroys an open top-level window.
  virtual void hideAndDestroy(qelWindowHandle window) = 0;
};

// Installs the presenter (null: none, boxes answer 0). Returns the previous one.
qelMessagePresenter* qelMessageSetPresenter(qelMessagePresenter* presenter);
