/*
 * Builds the cabinet size window, a centred column of sliders with a Done button below, and routes
 * its events to the handlers in the header. The control ids and slider forms come from
 * qelTweakCabinetBoxLogic, so the window and its logic share one set of ids.
 */
#include "gui/tweak/editors/TweakModuleCabinetBox.h"

#include "gui/controls/slider/qelSlider.h"
#include "gui/tweak/editors/qelTweakEditorSizers.h"

#include <wx/button.h>

using L = qelTweakCabinetBoxLogic;

wxIMPLEMENT_DYNAMIC_CLASS(TweakModuleCabinetBox, qelTweakEditorFrame);

wxBEGIN_EVENT_TABLE(TweakModuleCabinetBox, qelTweakEditorFrame)
  EVT_CLOSE(TweakModuleCabinetBox::OnCloseWindow)
  EVT_COMMAND_SCROLL(L::kWidth, TweakModuleCabinetBox::OnSliderScroll)
  EVT_COMMAND_SCROLL(L::kHeight, TweakModuleCabinetBox::OnSliderScroll)
  EVT_COMMAND_SCROLL(L::kDepth, TweakModuleCabinetBox::OnSliderScroll)
  EVT_BUTTON(L::kDone, TweakModuleCabinetBox::OnSDoneClick)
wxEND_EVENT_TABLE()

TweakModuleCabinetBox::TweakModuleCabinetBox() = default;

TweakModuleCabinetBox::TweakModuleCabinetBox(wxWindow* parent, wxWindowID id, const wxString& caption,
                                             const wxPoint& pos, const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

void TweakModuleCabinetBox::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  // A form added to L::kSliders shows up here by itself, but its scroll events reach
  // OnSliderScroll only with a line of their own in the event table.
  for (const qelTweakSliderForm& form : L::kSliders)
    top->Add(qelTweakCreateSlider(this, form), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  top->Add(qelTweakSizers::makeDefaultButton(this, L::kDone, "Done"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}
