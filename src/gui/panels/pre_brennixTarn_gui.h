#pragma once

// The Tarn preamp's face: the Tarn amp's panel without resonance and presence.

#include "gui/panels/qelTarnPanel.h"

class pre_brennixTarn_gui : public qelTarnPanel {
 public:
  pre_brennixTarn_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                      const wxPoint& position);
};
