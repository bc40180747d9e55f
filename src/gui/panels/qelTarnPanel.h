#pragma once

// The Tarn amp and preamp faces: rhythm (Type A on) and lead channel, a channel
// switch that stands for lead when pressed, two channel lamps, and bright and crunch
// switches that serve the rhythm channel only. Every switch refreshes the panel.

#include "gui/panels/qelLampImages.h"
#include "gui/panels/qelMakerPanel.h"

class qelTarnPanel : public qelMakerPanel {
 public:
  static constexpr const char* kGreenOn = "skins/Tarn_green_on.png";
  static constexpr const char* kGreenOff = "skins/Tarn_green_off.png";
  static constexpr const char* kRedOn = "skins/Tarn_red_on.png";
  static constexpr const char* kRedOff = "skins/Tarn_red_off.png";

  qelTarnPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position,
               const qelPanelLayout& layout);

 protected:
  void reflectIndicators() override;

 private:
  qelLampImages m_lamps;
};
