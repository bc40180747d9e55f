#pragma once

#include "app/main/MyApp.h"

#include <wx/timer.h>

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

 private:
  wxTimer m_watch;
};
