/*
 * Forwards Apply and the closing of the window to the microphone logic, which works on the
 * controls through m_view.
 */
#pragma once

// The "Microphone" editor: model, distance, position and angle, written when the
// dialog closes, whichever way (logic in qelTweakMikingLogic).

#include "gui/framework/tweak/qelTweakEditorFrame.h"
#include "gui/tweak/editors/qelTweakMikingLogic.h"
#include "gui/tweak/editors/qelTweakWindowView.h"

class TweakModuleMiking : public qelTweakEditorFrame {
 public:
  TweakModuleMiking();
  TweakModuleMiking(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = "Microphone",
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                    long style = kResizableStyle);

  void set(qelMikingSettings* record) { m_logic.set(record); }

  void OnApplyClick(wxCommandEvent&) { m_logic.onApply(); }
  void OnCloseWindow(wxCloseEvent& event) {
    // Runs before the inherited close handling that Skip() lets through, so the controls still
    // exist for the logic.
    m_logic.onClose();
    event.Skip();
  }

 protected:
  void CreateControls() override;

 private:
  // Declared ahead of m_logic because that member's initialiser takes the view, and members are
  // constructed in this order.
  qelTweakWindowView m_view{this};
  qelTweakMikingLogic m_logic{m_view};

  wxDECLARE_DYNAMIC_CLASS(TweakModuleMiking);
  wxDECLARE_EVENT_TABLE();
};
