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

 protected:
  void onCustomEvent(int row, wxEvent& event) override;

 private:
  void openEditor();
  void loadPlugin();
  void choosePreset();
};
