#pragma once

// The Oberlin amp's face: clean, crunch and ultra channels chosen on a three-position
// selector or with three buttons; the two gain knobs are renamed for the channel and
// the second one is greyed in the clean channel, where the model has no second gain.

#include "gui/panels/qelMakerPanel.h"

class amp_brennixOberlin_gui : public qelMakerPanel {
 public:
  amp_brennixOberlin_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                         const wxPoint& position);

 protected:
  void reflectIndicators() override;
};
