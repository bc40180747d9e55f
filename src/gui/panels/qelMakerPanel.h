#pragma once

// The panels of the maker's amplifier, preamp and power-amp models: a bound panel with
// the face-button group lower on the face (674, 58), a debug toggle that sets bool 260
// without telling the host, and, unless the panel keeps the blanket enabling alone (the
// Lorimer panels), a change of the module's enabled state that enables or disables
// every control and then refreshes, so the panel's own enabling rules win.

#include "gui/panels/qelBoundPanel.h"

class qelMakerPanel : public qelBoundPanel {
 public:
  static constexpr int32_t kFaceGroupY = 58;

  enum class EnableChange { BlanketOnly, BlanketThenRefresh };

  qelMakerPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position,
                const qelPanelLayout& layout, EnableChange onEnableChange = EnableChange::BlanketThenRefresh);

  wxPoint getButtonGroupPosition() override;
  void OnDebugToggle(wxCommandEvent& event) override;
  void OnModuleEnableChanged() override;

 private:
  EnableChange m_onEnableChange;
};
