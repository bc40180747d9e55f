#pragma once

// Second base of a dialog that stands on the main GUI's modal-window stack from its
// creation to its destruction.

#include <wx/window.h>

class qelModalWindowStack;

class autoModalWindow {
 public:
  autoModalWindow();
  virtual ~autoModalWindow();
  autoModalWindow(const autoModalWindow&) = delete;
  autoModalWindow& operator=(const autoModalWindow&) = delete;

  // Puts the dialog on the stack of the main GUI that holds `parent` (none: nothing).
  void set(wxWindow* dialog, wxWindow* parent);
  // Takes the dialog off the stack now (also done by the destructor; runs once).
  void unset();

  wxWindow* m_pWindow = nullptr;            // the dialog itself
  qelModalWindowStack* m_pGUI = nullptr;    // the stack it stands on; null until set
};
