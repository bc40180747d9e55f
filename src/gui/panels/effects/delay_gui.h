#pragma once

// The tap delay's face: delay time (its tip names milliseconds and beats per minute),
// the level of each tap, feedback, depth, mix and the tap-tempo button. delay2_gui
// serves the two-tap module: the knobs and labels of taps 2 and 3 are removed.

#include "gui/panels/qelEffectPanel.h"

class delay_gui : public qelEffectPanel {
 public:
  delay_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);

  bool OnCreatePanelAndControls() override;
  void OnReflectPresetOnGUI() override;

 private:
  void showDelayTip(bool now);
};
