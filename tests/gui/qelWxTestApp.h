#pragma once

// Starts the GUI library once per test binary, for tests that draw with it (fonts,
// device contexts). Needs a display; ./test provides one through Xvfb, or the process
// starts its own when QEL_OWN_DISPLAY is set.
//
// Without any display the tests that need one skip. With a display named, a toolkit
// that does not start (a server refusing clients under load) ends the test binary at
// once with the reason: the kits would otherwise go on and crash on the first window.

#include "support/qelPrivateDisplay.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

inline bool qelStartWxForTests() {
  static const bool started = [] {
    const char* own = std::getenv("QEL_OWN_DISPLAY");
    const bool ownDisplay = own != nullptr && *own != '\0' && own[0] != '0';
    const char* display = std::getenv("DISPLAY");
    if (!ownDisplay && (display == nullptr || *display == '\0')) return false;
    const char* failure = nullptr;
    if (!qelUsePrivateDisplayIfAsked()) {
      failure = "no private X server could be started (QEL_OWN_DISPLAY)";
    } else {
      wxApp::SetInstance(new wxApp);
      static char name[] = "gui_tests";
      static char* argv[] = {name, nullptr};
      int argc = 1;
      if (!wxEntryStart(argc, argv)) failure = "the toolkit could not open the display";
      else if (!wxTheApp->CallOnInit()) failure = "the toolkit's application did not initialise";
    }
    if (failure != nullptr) {
      const char* shown = std::getenv("DISPLAY");
      std::fprintf(stderr, "GUI test kit: %s (DISPLAY=%s); stopping before the first window.\n", failure,
                   shown != nullptr ? shown : "");
      std::fflush(stderr);
      std::_Exit(2);
    }
    return true;
  }();
  return started;
}
