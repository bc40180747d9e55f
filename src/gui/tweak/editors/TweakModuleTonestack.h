#pragma once

// The tone-stack editor: which stack type a tone-stack record uses (logic in
// qelTweakTonestackLogic). Panels bind it through the module's setupTonestackTweak.

#include "framework/II_miscTonestackEditor.h"
#include "gui/framework/tweak/qelTweakEditorFrame.h"
#include "gui/tweak/editors/qelTweakTonestackLogic.h"
#include "gui/tweak/editors/qelTweakWindowView.h"

class TweakModuleTonestack : public qelTweakEditorFrame, public II_miscTonestackEditor {
 public:
  TweakModuleTonestack();
  TweakModuleTonestack(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = "Tonestack",
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                       long style = kResizableStyle);

  // Fills the list (each entry carries its type id) and selects the record's type.
  void set(qelTonestackSettings* record) override;

  void OnDoneClick(wxCommandEvent&) { m_logic.onDone(); }
  // Stores the selection and ends the modal loop.
  void OnCloseWindow(wxCloseEvent&) { m_logic.onClose(); }

 protected:
  void CreateControls() override;

 private:
  qelTweakWindowView m_view{this};
  qelTweakTonestackLogic m_logic{m_view};

  wxDECLARE_DYNAMIC_CLASS(TweakModuleTonestack);
  wxDECLARE_EVENT_TABLE();
};
