#pragma once

// The modal dialogs the effect and utility panels open: the model-internals editors
// (filter, tube stage, tone stack) and the file-open dialog of the convolution panels.
// The program installs the real dialogs; tests install a recorder. Each call runs a
// nested event loop in which program changes and chain rebuilds may destroy the panel
// and its module: callers check that they still exist afterwards (qelPanelGuard).

#include <wx/string.h>

#include <cstdint>

class II_miscCoreAccess;
class wxWindow;

class II_miscPanelDialogs {
 public:
  virtual ~II_miscPanelDialogs() = default;
  // The filter editor (400 x 300, resizable) with that caption, bound by the module's
  // setupFilterTweak(index), shown modally.
  virtual void runFilterEditor(wxWindow* parent, const wxString& caption, II_miscCoreAccess& module,
                               int32_t index) = 0;
  // The tube-stage editor ("Tube", 400 x 300), bound by setupTubeTweak(0), shown modally.
  virtual void runTubeEditor(wxWindow* parent, const wxString& caption, II_miscCoreAccess& module) = 0;
  // The tone-stack editor ("Tonestack", 400 x 300, resizable), bound by setupTonestackTweak(0).
  virtual void runTonestackEditor(wxWindow* parent, const wxString& caption, II_miscCoreAccess& module) = 0;
  // The file-open dialog "Load impulse files" in startFolder; true on OK with the chosen
  // file's full path and its folder.
  virtual bool chooseImpulseFile(wxWindow* parent, const wxString& startFolder, wxString* path, wxString* folder) = 0;
};

// Installs the process-wide dialogs (null removes them); returns the previous ones.
II_miscPanelDialogs* qelInstallPanelDialogs(II_miscPanelDialogs* dialogs);
// The installed dialogs: the ones installed, else the program's own.
II_miscPanelDialogs& qelPanelDialogs();
