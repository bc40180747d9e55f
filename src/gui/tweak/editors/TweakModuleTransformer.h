#pragma once

// The "Audio transformer" editor: five sliders bound to the output transformer record
// (logic in qelTweakTransformerLogic).

#include "gui/framework/tweak/qelTweakEditorFrame.h"
#include "gui/tweak/editors/qelTweakTransformerLogic.h"
#include "gui/tweak/editors/qelTweakWindowView.h"

class wxScrollEvent;

class TweakModuleTransformer : public qelTweakEditorFrame {
 public:
  TweakModuleTransformer();
  TweakModuleTransformer(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = "Audio transformer",
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                         long style = kResizableStyle);

  void set(qelTransformerSettings* record) { m_logic.set(record); }

  void OnMatchingScroll(wxScrollEvent&) { m_logic.updateMatchingLabel(); }
  void OnSliderScroll(wxScrollEvent&) {}
  void OnDoneClick(wxCommandEvent&) { m_logic.onDone(); }
  void OnCloseWindow(wxCloseEvent& event) { event.Skip(); }

 protected:
  void CreateControls() override;

 private:
  qelTweakWindowView m_view{this};
  qelTweakTransformerLogic m_logic{m_view};

  wxDECLARE_DYNAMIC_CLASS(TweakModuleTransformer);
  wxDECLARE_EVENT_TABLE();
};
