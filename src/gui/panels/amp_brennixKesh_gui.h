#pragma once

// The Kesh amp's face: three channels chosen by a selector or three buttons, a fat
// switch kept per channel, and the controls the clean channel does not use greyed.

#include "gui/panels/qelMakerPanel.h"

class amp_brennixKesh_gui : public qelMakerPanel {
 public:
  amp_brennixKesh_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);
};
