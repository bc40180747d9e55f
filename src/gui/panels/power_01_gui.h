#pragma once

// The generic power amp's face: drive and output; the base's face-button place,
// debug toggle and enabling.

#include "gui/panels/qelBoundPanel.h"

class power_01_gui : public qelBoundPanel {
 public:
  power_01_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);
};
