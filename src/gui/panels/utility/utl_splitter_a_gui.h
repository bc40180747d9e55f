#pragma once

// The strip that marks where branch A (or, marked with setChainB, branch B) of a split
// chain begins: a background and the label "Signal chain A" or "B"; no face buttons,
// no parameters.

#include "gui/framework/panel/qelModulePanel.h"

class utl_splitter_a_gui : public qelModulePanel {
 public:
  utl_splitter_a_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);

  // Marks the panel as branch B's; read only by the set-up.
  bool setChainB();
  int32_t getFaceButtons() override { return 0; }
  wxString getBackgroundImageName() override;
  bool OnCreatePanelAndControls() override;
  wxPoint getButtonGroupPosition() override { return wxPoint(674, 4); }
  void OnReflectPresetOnGUI() override {}

  static wxString labelText(bool chainB) { return wxString("Signal chain ") + (chainB ? "B" : "A"); }

 private:
  bool m_bChainB = false;
};
