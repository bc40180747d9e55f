#pragma once

// The Duskan preamp's face: the Duskan amp's panel without resonance and presence.

#include "gui/panels/qelMakerPanel.h"

class pre_brennixDuskan_gui : public qelMakerPanel {
 public:
  pre_brennixDuskan_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);
};
