#pragma once

// The Tarn amp's face (qelTarnPanel); its mid knob and its refresh write scope records.

#include "gui/panels/qelTarnPanel.h"

class amp_brennixTarn_gui : public qelTarnPanel {
 public:
  amp_brennixTarn_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                      const wxPoint& position);
  void OnReflectPresetOnGUI() override;
};
