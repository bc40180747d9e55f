#pragma once

// The Fenmore amp's face: rhythm (Type A on) and lead channel, one lamp that is
// green for rhythm and red for lead, a label naming the channel, and bright and crunch
// switches (with their captions) that serve the rhythm channel only.

#include "gui/panels/qelLampImages.h"
#include "gui/panels/qelMakerPanel.h"

class amp_brennixFenmore_gui : public qelMakerPanel {
 public:
  amp_brennixFenmore_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                         const wxPoint& position);

 protected:
  void reflectIndicators() override;

 private:
  qelLampImages m_lamps;
};
