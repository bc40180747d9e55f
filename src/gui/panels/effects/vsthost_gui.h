#pragma once

// The plug-in host's face: the hosted plug-in's name, the button that opens and closes
// its editor, the Load button (the plug-in manager, run by the module while processing
// is muted), the list of the plug-in's programs and the input and output levels.

#include "gui/panels/qelEffectPanel.h"

class vsthost_gui : public qelEffectPanel {
 public:
  static constexpr int kMaxPrograms = 128;

  vsthost_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);

  void OnReflectPresetOnGUI() override;
  // Switching the module on or off enables the panel's controls, but EDITOR only while a
  // plug-in is loaded.
  void OnModuleEnableChanged() override;

 protected:
  void onCustomEvent(int row, wxEvent& event) override;

 private:
  void enableEditorKey();
  void openEditor();
  void loadPlugin();
  void choosePreset();
};
