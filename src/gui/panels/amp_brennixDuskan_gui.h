#pragma once

// The Duskan amp's face: clean and lead channel; the channel button re-reads the
// per-channel gain and tone values and enables only what the channel uses.

#include "gui/panels/qelMakerPanel.h"

class amp_brennixDuskan_gui : public qelMakerPanel {
 public:
  amp_brennixDuskan_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);
};
