#pragma once

// A modal runner that never waits for a user: it records each dialog it was asked to
// run (title and class) and runs a test's handler on it instead of a modal loop.

#include "gui/framework/tweak/II_miscModalRunner.h"

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

class qelRecordingModalRunner : public II_miscModalRunner {
 public:
  int runModal(wxDialog& dialog) override {
    titles.push_back(dialog.GetTitle().ToStdString());
    classes.push_back(dialog.GetClassInfo() ? std::string(wxString(dialog.GetClassInfo()->GetClassName()).ToStdString()) : std::string());
    styles.push_back(dialog.GetWindowStyleFlag());
    if (onRun) onRun(dialog);
    return 0;
  }

  std::vector<std::string> titles;
  std::vector<std::string> classes;
  std::vector<long> styles;
  std::function<void(wxDialog&)> onRun;  // runs inside the "modal loop"
};
