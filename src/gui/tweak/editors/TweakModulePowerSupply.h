#pragma once

// The "Power supply" editor: a template list and four sliders bound to the model's
// power-supply record (logic in qelTweakPowerSupplyLogic).

#include "gui/framework/tweak/qelTweakEditorFrame.h"
#include "gui/tweak/editors/qelTweakPowerSupplyLogic.h"
#include "gui/tweak/editors/qelTweakWindowView.h"

class wxScrollEvent;

class TweakModulePowerSupply : public qelTweakEditorFrame {
 public:
  TweakModulePowerSupply();
  TweakModulePowerSupply(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = "Power supply",
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                         long style = kResizableStyle);

  void set(qelPowerSupplySettings* record) { m_logic.set(record); }

  void OnTemplateSelected(wxCommandEvent& event);
  void OnSliderScroll(wxScrollEvent&) {}
  void OnApplyClick(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event) { event.Skip(); }

 protected:
  void CreateControls() override;

 private:
  qelTweakWindowView m_view{this};
  qelTweakPowerSupplyLogic m_logic{m_view};

  wxDECLARE_DYNAMIC_CLASS(TweakModulePowerSupply);
  wxDECLARE_EVENT_TABLE();
};
