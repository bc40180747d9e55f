#pragma once

// The three-band and eight-band parametric equaliser panels: rows of identical band
// strips (frequency, gain, Q, filter type, band enable, second order). The type selector
// sends whole numbers and shows the type's name as its tip; a band's controls are usable
// while the module is active and the band is on. Switching the module on or off only
// refreshes the panel.

#include "gui/panels/qelEffectPanel.h"

class qelParametricEqPanel : public qelEffectPanel {
 public:
  static constexpr int kRowsPerBand = 6;

  qelParametricEqPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                       const wxPoint& position, int bands);

  void OnReflectPresetOnGUI() override;
  void OnModuleEnableChanged() override { OnReflectPresetOnGUI(); }

  // The instances: "fx_01" (three bands) and "eq8" (eight).
  static qelModulePanel* create(const char* typeName, wxWindow* parent, II_miscCoreAccess* module,
                                II_miscNativeAccess* engine, const wxPoint& position);

 protected:
  void onCustomEvent(int row, wxEvent& event) override;

 private:
  void reflectBand(int band, bool active);
  void enableRow(int row, bool on);

  int m_iBands;
};
