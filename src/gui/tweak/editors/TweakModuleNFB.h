/*
 * Ties the feedback window to its logic: set() binds the coefficient together with the core
 * access, and the handlers forward each edit.
 */
#pragma once

// The "Feedback loop (NFB)" editor: the magnitude and sign of a model's feedback
// coefficient (logic in qelTweakNFBLogic).

#include "gui/framework/tweak/qelTweakEditorFrame.h"
#include "gui/tweak/editors/qelTweakNFBLogic.h"
#include "gui/tweak/editors/qelTweakWindowView.h"

class wxScrollEvent;

class TweakModuleNFB : public qelTweakEditorFrame {
 public:
  TweakModuleNFB();
  TweakModuleNFB(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = "Feedback loop (NFB)",
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                 long style = kResizableStyle);

  void set(float* coefficient, II_miscCoreAccess* core) { m_logic.set(coefficient, core); }

  // The slider and the check box share one write, since magnitude and sign make up a single
  // number.
  void OnCoefficientScroll(wxScrollEvent&) { m_logic.writeCoefficient(); }
  void OnInvertedClick(wxCommandEvent&) { m_logic.writeCoefficient(); }
  void OnDoneClick(wxCommandEvent&) { m_logic.onDone(); }
  // Closing adds no write of its own; edits were already passed on as they were made.
  void OnCloseWindow(wxCloseEvent& event) { event.Skip(); }

 protected:
  void CreateControls() override;

 private:
  // Has to precede m_logic, which is constructed from it.
  qelTweakWindowView m_view{this};
  qelTweakNFBLogic m_logic{m_view};

  wxDECLARE_DYNAMIC_CLASS(TweakModuleNFB);
  wxDECLARE_EVENT_TABLE();
};
