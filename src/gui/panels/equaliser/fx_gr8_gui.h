#pragma once

// The eight-band graphic equaliser's face: a gain knob per band whose tip names the gain
// sent and the band's frequency, a reset button per band (0 dB) and a "Tweak" button per
// band that opens the filter editor on it.

#include "gui/panels/qelEffectPanel.h"

class fx_gr8_gui : public qelEffectPanel {
 public:
  static constexpr int kBands = 8;

  fx_gr8_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);

  void OnReflectPresetOnGUI() override;

 protected:
  void onCustomEvent(int row, wxEvent& event) override;

 private:
  void showTip(int band, float gain, bool now);
};
