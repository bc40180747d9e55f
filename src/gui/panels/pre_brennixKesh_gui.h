#pragma once

// The Kesh preamp's face: the Kesh amp's panel without resonance and presence.

#include "gui/panels/qelMakerPanel.h"

class pre_brennixKesh_gui : public qelMakerPanel {
 public:
  pre_brennixKesh_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);
};
