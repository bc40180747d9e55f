#pragma once

// The Lorimer amp's face: seven dials scaled 1 to 12 in front of parameters of 0 to
// 10 (the reverb 0 to 100); a change of the module's enabled state only greys the controls.

#include "gui/panels/qelMakerPanel.h"

class amp_brennixLorimer_gui : public qelMakerPanel {
 public:
  amp_brennixLorimer_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);
};
