/*
 * Joins a window view and the editing logic in one frame, whose handlers forward Done and closing
 * to the logic.
 */
#pragma once

// The "Cabinet size" editor: width, height and depth in inches, written on "Done"
// (logic in qelTweakCabinetBoxLogic).

#include "gui/framework/tweak/qelTweakEditorFrame.h"
#include "gui/tweak/editors/qelTweakCabinetBoxLogic.h"
#include "gui/tweak/editors/qelTweakWindowView.h"

class wxScrollEvent;

class TweakModuleCabinetBox : public qelTweakEditorFrame {
 public:
  TweakModuleCabinetBox();
  TweakModuleCabinetBox(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = "Cabinet size",
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                        long style = kResizableStyle);

  void setStruct(qelCabinetBoxSettings* record) { m_logic.setStruct(record); }

  // Moving a slider stores nothing in the record from here; without Skip() the event also ends at
  // this handler.
  void OnSliderScroll(wxScrollEvent&) {}
  void OnSDoneClick(wxCommandEvent&) { m_logic.onDone(); }
  void OnCloseWindow(wxCloseEvent& event) {
    m_logic.onClose();
    // Passes the close on to the inherited handling, which would not see it otherwise.
    event.Skip();
  }

 protected:
  void CreateControls() override;

 private:
  // Must stay above m_logic, whose initialiser takes it: members are constructed in declaration
  // order.
  qelTweakWindowView m_view{this};
  qelTweakCabinetBoxLogic m_logic{m_view};

  wxDECLARE_DYNAMIC_CLASS(TweakModuleCabinetBox);
  wxDECLARE_EVENT_TABLE();
};
