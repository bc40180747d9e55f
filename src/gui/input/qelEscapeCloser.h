#pragma once

// Escape closes the program's own popups (the skinned menus and drop-down lists), as it
// closes a native menu. Those popups never get the keyboard focus on X11, so the key
// reaches the window that has it: while one is open, an application-wide event filter
// takes the key there and closes the popup opened last (a sub-menu before its menu).

#include <wx/eventfilter.h>

#include <vector>

class wxWindow;
class wxEvent;

class qelEscapeCloser : public wxEventFilter {
 public:
  // A popup was shown; the filter is in place while any is registered.
  static void opened(wxWindow* popup);
  // A popup closed or is going away (a popup not registered is ignored).
  static void closed(wxWindow* popup);
  // The popups open now, oldest first.
  static const std::vector<wxWindow*>& openPopups();
  // Whether the event is a press of Escape (the char hook, key down or char event).
  static bool isEscape(const wxEvent& event);

  int FilterEvent(wxEvent& event) override;

 private:
  static qelEscapeCloser& instance();

  std::vector<wxWindow*> m_open;
  bool m_bInstalled = false;
};
