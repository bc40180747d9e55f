#pragma once

// Key, pointer and clock state as the controls see it. The window code never asks the
// toolkit directly, so tests can script Ctrl, Shift, the pointer and the time.

#include <wx/defs.h>
#include <wx/gdicmn.h>

#include <cstdint>

class qelInputState {
 public:
  virtual ~qelInputState() = default;
  // Whether a key (WXK_CONTROL, WXK_SHIFT, ...) is held now.
  virtual bool isKeyDown(wxKeyCode key) const;
  // The pointer's position on the screen.
  virtual wxPoint pointerOnScreen() const;
  // A monotonic clock in milliseconds.
  virtual int64_t nowMs() const;

  // The state in use: the installed one, else the toolkit's.
  static const qelInputState& get();
  // Installs a state (null: the toolkit's again); returns the previous one.
  static qelInputState* install(qelInputState* state);
};
