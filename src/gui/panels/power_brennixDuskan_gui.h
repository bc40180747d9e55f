#pragma once

// The Duskan power amp's face: output, resonance and presence.

#include "gui/panels/qelMakerPanel.h"

class power_brennixDuskan_gui : public qelMakerPanel {
 public:
  power_brennixDuskan_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);
};
