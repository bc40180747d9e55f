/*
 * Keeps the open popups in one shared instance and, while the list is not empty, filters the
 * application's events so that an Escape press closes the newest popup. opened and closed install
 * and remove the filter as the list fills and empties, and m_bInstalled keeps those two calls
 * paired.
 */
#include "gui/input/qelEscapeCloser.h"

#include <wx/event.h>
#include <wx/window.h>

#include <algorithm>

qelEscapeCloser& qelEscapeCloser::instance() {
  static qelEscapeCloser closer;
  return closer;
}

void qelEscapeCloser::opened(wxWindow* popup) {
  qelEscapeCloser& c = instance();
  if (popup == nullptr || std::find(c.m_open.begin(), c.m_open.end(), popup) != c.m_open.end()) return;
  c.m_open.push_back(popup);
  if (!c.m_bInstalled) {
    wxEvtHandler::AddFilter(&c);
    c.m_bInstalled = true;
  }
}

void qelEscapeCloser::closed(wxWindow* popup) {
  qelEscapeCloser& c = instance();
  c.m_open.erase(std::remove(c.m_open.begin(), c.m_open.end(), popup), c.m_open.end());
  if (c.m_open.empty() && c.m_bInstalled) {
    wxEvtHandler::RemoveFilter(&c);
    c.m_bInstalled = false;
  }
}

const std::vector<wxWindow*>& qelEscapeCloser::openPopups() { return instance().m_open; }

bool qelEscapeCloser::isEscape(const wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type != wxEVT_CHAR_HOOK && type != wxEVT_KEY_DOWN && type != wxEVT_CHAR) return false;
  return static_cast<const wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE;
}

int qelEscapeCloser::FilterEvent(wxEvent& event) {
  if (m_open.empty() || !isEscape(event)) return Event_Skip;
  // Taken here, the press goes no further: the toolkit sends no key down or char after
  // a handled char hook, so one press closes one popup.
  wxWindow* last = m_open.back();
  // The popup leaves the list before Close runs, so a closed call made for it during closing finds
  // nothing to remove.
  closed(last);
  last->Close(true);
  return Event_Processed;
}
