#pragma once

#include "app/main/MyApp.h"

#include <wx/event.h>
#include <wx/timer.h>
#include <wx/window.h>

// The program's application for a test that runs it whole: once startWatching is called
// (at the end of OnInit), watch runs every 50 ms in the program's own event loop, where
// the test looks at the running program and drives it; stopWatching ends that.
class qelWatchedApp : public MyApp {
 public:
  int OnExit() override {
    m_watch.Stop();
    return MyApp::OnExit();
  }

 protected:
  virtual void watch() = 0;
  void startWatching() {
    m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { watch(); });
    m_watch.Start(50);
  }
  void stopWatching() { m_watch.Stop(); }
  // File -> Exit of the window, as the user chooses it.
  static void chooseExit(wxWindow& frame) {
    wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
    frame.GetEventHandler()->ProcessEvent(quit);
  }

 private:
  wxTimer m_watch;
};
