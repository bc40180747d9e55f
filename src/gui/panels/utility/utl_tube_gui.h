#pragma once

// The single tube stage's face: input and output adjust knobs and the "Tube" button that
// opens the tube-stage editor; afterwards the module rebuilds its stage (unprepare, then
// prepare). Each panel's background is tinted a little differently.

#include "gui/panels/qelEffectPanel.h"

class utl_tube_gui : public qelEffectPanel {
 public:
  utl_tube_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);

  bool OnCreatePanelAndControls() override;
  // The tint's brightness factor for a random draw: 1.1 - (r mod 100) * 0.002.
  static float tintGain(int draw);

 protected:
  void onCustomEvent(int row, wxEvent& event) override;
};
