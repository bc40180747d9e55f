#pragma once

// The wah's face: sweep range, Q, amount, mix and overtones on knobs; the control mode
// (BPM, MIDI, smart, auto) and the response (low, band, high pass) as button groups.
// The module keeps one amount per mode, so a mode click reloads the amount knob.

#include "gui/panels/qelEffectPanel.h"

class wah_gui : public qelEffectPanel {
 public:
  wah_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);

 private:
  void reloadAmount();
};
