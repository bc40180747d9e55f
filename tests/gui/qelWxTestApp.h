#pragma once

// Starts the GUI library once per test binary, for tests that draw with it (fonts,
// device contexts). Needs a display; ./test provides one through Xvfb, or the process
// starts its own when QEL_OWN_DISPLAY is set.

#include "support/qelPrivateDisplay.h"

#include <wx/app.h>
#include <wx/init.h>

inline bool qelStartWxForTests() {
  static const bool started = [] {
    if (!qelUsePrivateDisplayIfAsked()) return false;
    wxApp::SetInstance(new wxApp);
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
  }();
  return started;
}
