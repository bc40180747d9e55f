#pragma once

// The Lorimer power amp's face: one output knob, greyed with the module only.

#include "gui/panels/qelMakerPanel.h"

class power_brennixLorimer_gui : public qelMakerPanel {
 public:
  power_brennixLorimer_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);
};
