#pragma once

// The "Speakers" editor: speaker model and count, written when the dialog closes,
// whichever way (logic in qelTweakSpeakersLogic).

#include "gui/framework/tweak/qelTweakEditorFrame.h"
#include "gui/tweak/editors/qelTweakSpeakersLogic.h"
#include "gui/tweak/editors/qelTweakWindowView.h"

class TweakModuleSpeakers : public qelTweakEditorFrame {
 public:
  TweakModuleSpeakers();
  TweakModuleSpeakers(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = "Speakers",
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                      long style = kResizableStyle);

  void set(qelSpeakerSettings* record, int32_t* speakerType) { m_logic.set(record, speakerType); }

  void OnDoneClick(wxCommandEvent&) { m_logic.onDone(); }
  void OnCloseWindow(wxCloseEvent& event) {
    m_logic.onClose();
    event.Skip();
  }

 protected:
  void CreateControls() override;

 private:
  qelTweakWindowView m_view{this};
  qelTweakSpeakersLogic m_logic{m_view};

  wxDECLARE_DYNAMIC_CLASS(TweakModuleSpeakers);
  wxDECLARE_EVENT_TABLE();
};
