#pragma once

// The two-tap delay's face: the tap delay's, on its own background.

#include "gui/panels/effects/delay_gui.h"

class delay2_gui : public delay_gui {
 public:
  using delay_gui::delay_gui;
  wxString getBackgroundImageName() override { return "delay2_background.jpg"; }
};
