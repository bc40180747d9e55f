#pragma once

// Key, pointer and clock state as the controls see it. The window code never asks the
// toolkit directly, so tests can script Ctrl, Shift, the pointer and the time.

#include <wx/defs.h>
#include <wx/gdicmn.h>

#include <cstdint>

class wxWindow;

class qelInputState {
 public:
  virtual ~qelInputState() = default;
  // Whether a key (WXK_CONTROL, WXK_SHIFT, ...) is held now.
  virtual bool isKeyDown(wxKeyCode key) const;
  // Whether the display has a pointer at all: a Wayland seat may have none (a headless
  // compositor, a touch screen alone), and the toolkit cannot be asked where it is then.
  virtual bool hasPointer() const;
  // The pointer's position on the screen; without a pointer, a point far off every window.
  virtual wxPoint pointerOnScreen() const;
  // A monotonic clock in milliseconds.
  virtual int64_t nowMs() const;

  // Whether the pointer lies in the first width x height pixels of the window's client
  // area; false without a pointer.
  bool pointerOver(const wxWindow& window, int32_t width, int32_t height) const;

  // Where pointerOnScreen answers when there is no pointer.
  static wxPoint nowhere() { return wxPoint(-1000000, -1000000); }

  // The state in use: the installed one, else the toolkit's.
  static const qelInputState& get();
  // Installs a state (null: the toolkit's again); returns the previous one.
  static qelInputState* install(qelInputState* state);
};
