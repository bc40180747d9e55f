#pragma once

// The convolution reverb's and the cabinet's panels with their impulse-file chooser: a
// drop-down listing the impulse files under the module's impulse folder (a click opens
// the file selector there), a Load button for a file anywhere, and the two-parameter
// protocol with the module: switch 118 (the name is relative to the impulse folder)
// always before text 116 (the name). The cabinet adds its switches, tone and stress
// knobs; a stress edit restarts the engine's fade-in.

#include "gui/panels/qelEffectPanel.h"

#include <wx/arrstr.h>

class qelDirectoryLister;

class qelConvolutionPanel : public qelEffectPanel {
 public:
  qelConvolutionPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                      const wxPoint& position, bool cabinet);

  bool OnCreatePanelAndControls() override;
  void OnReflectPresetOnGUI() override;

  // The instances: "reverb_3" and "convolver".
  static qelModulePanel* create(const char* typeName, wxWindow* parent, II_miscCoreAccess* module,
                                II_miscNativeAccess* engine, const wxPoint& position);
  // Where the panels list impulse folders (tests hand in their own tree; null: the disk).
  static void setDirectoryLister(const qelDirectoryLister* lister);
  // The folder the class's Load dialog opens in next; empty until the first Load.
  static wxString& lastLoadDir(bool cabinet);

 protected:
  void onCustomEvent(int row, wxEvent& event) override;

 private:
  void fillFileDropDown(const wxArrayString& folders);
  // Where the Load dialog first opens: the current impulse's folder, else the shipped
  // impulse collection.
  wxString loadStartFolder();
  void pickFromList();
  void loadFile();
  // The impulse the module plays: an entry of the list, or the full path it was loaded from.
  void showPlayingImpulse();

  bool m_bCabinet;
};
