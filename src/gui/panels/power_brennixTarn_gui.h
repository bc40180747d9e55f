#pragma once

// The Tarn power amp's face: output, resonance and presence.

#include "gui/panels/qelMakerPanel.h"

class power_brennixTarn_gui : public qelMakerPanel {
 public:
  power_brennixTarn_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);
};
