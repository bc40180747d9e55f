#pragma once

// The program's own panel dialogs: the model-internals editors through the installed
// Tweak editor factory (the same editors the Tweak pages open), and the standard
// file-open dialog for impulses. Installed at start-up with the other GUI factories.

#include "gui/panels/II_miscPanelDialogs.h"

class qelStandardPanelDialogs : public II_miscPanelDialogs {
 public:
  void runFilterEditor(wxWindow* parent, const wxString& caption, II_miscCoreAccess& module, int32_t index) override;
  void runTubeEditor(wxWindow* parent, const wxString& caption, II_miscCoreAccess& module) override;
  void runTonestackEditor(wxWindow* parent, const wxString& caption, II_miscCoreAccess& module) override;
  bool chooseImpulseFile(wxWindow* parent, const wxString& startFolder, wxString* path, wxString* folder) override;

  // Plain and encoded impulses alike (the shipped collection is encoded).
  static constexpr const char* kImpulseWildcard = "Impulse files (*.wav;*.ewav)|*.wav;*.ewav";
};
