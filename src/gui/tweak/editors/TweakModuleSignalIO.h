#pragma once

// The "Input & Output shaping" editor: the nominal input level and six switchable
// filter slots of a model's signal stage (logic in qelTweakSignalIOLogic).

#include "gui/framework/tweak/qelTweakEditorFrame.h"
#include "gui/tweak/editors/qelTweakSignalIOLogic.h"
#include "gui/tweak/editors/qelTweakWindowView.h"

class wxScrollEvent;

class TweakModuleSignalIO : public qelTweakEditorFrame {
 public:
  TweakModuleSignalIO();
  TweakModuleSignalIO(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = "Input & Output shaping",
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                      long style = kResizableStyle);

  // The stage is applied under the engine lock of the frame's module.
  void set(qelSignalIOSettings* record, II_qelcSignalIO* stage) { m_logic.set(record, stage, getModule()); }

  void OnInputLevelScroll(wxScrollEvent&) { m_logic.onInputLevelScroll(); }
  void OnFilterSliderScroll(wxScrollEvent&) { m_logic.onFilterSliderScroll(); }
  void OnEnableClick(wxCommandEvent&) { m_logic.onEnableClick(); }
  void OnTypeSelected(wxCommandEvent& event) { m_logic.onTypeSelected(event.GetId()); }
  void OnDoneClick(wxCommandEvent&) { m_logic.onDone(); }
  void OnCloseWindow(wxCloseEvent& event) { event.Skip(); }

 protected:
  void CreateControls() override;

 private:
  wxSizer* slotColumn(wxWindow* parent, const qelTweakSignalIOLogic::SlotIds& ids);

  qelTweakWindowView m_view{this};
  qelTweakSignalIOLogic m_logic{m_view};

  wxDECLARE_DYNAMIC_CLASS(TweakModuleSignalIO);
  wxDECLARE_EVENT_TABLE();
};
