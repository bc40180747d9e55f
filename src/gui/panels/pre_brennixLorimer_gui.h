#pragma once

// The Lorimer preamp's face: the same ten controls and scale as the Lorimer amp.

#include "gui/panels/qelMakerPanel.h"

class pre_brennixLorimer_gui : public qelMakerPanel {
 public:
  pre_brennixLorimer_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);
};
