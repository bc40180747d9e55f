/*
 * Builds the feedback editor as a three-column grid: a slider for the amount, a check box for the
 * inversion and a Done button. The event table sends the slider and the check box to handlers that
 * both rewrite the coefficient, so an edit takes effect without waiting for Done.
 */
#include "gui/tweak/editors/TweakModuleNFB.h"

#include "gui/controls/slider/qelSlider.h"
#include "gui/tweak/editors/qelTweakEditorSizers.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>

using L = qelTweakNFBLogic;

wxIMPLEMENT_DYNAMIC_CLASS(TweakModuleNFB, qelTweakEditorFrame);

wxBEGIN_EVENT_TABLE(TweakModuleNFB, qelTweakEditorFrame)
  EVT_CLOSE(TweakModuleNFB::OnCloseWindow)
  EVT_COMMAND_SCROLL(L::kCoefficient, TweakModuleNFB::OnCoefficientScroll)
  EVT_CHECKBOX(L::kInverted, TweakModuleNFB::OnInvertedClick)
  EVT_BUTTON(L::kDone, TweakModuleNFB::OnDoneClick)
wxEND_EVENT_TABLE()

TweakModuleNFB::TweakModuleNFB() = default;

TweakModuleNFB::TweakModuleNFB(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

void TweakModuleNFB::CreateControls() {
  using namespace qelTweakSizers;
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* grid = new wxFlexGridSizer(0, 3, 0, 0);
  top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  // Each row fills three cells: a blank, the name and the control. Without the blank, every later
  // cell would move one column to the left.
  addBlank(this, grid, wxALIGN_CENTER_HORIZONTAL);
  addRightLabel(this, grid, "Feedback");
  grid->Add(qelTweakCreateSlider(this, L::kSlider), 0, wxEXPAND | wxALL, 5);

  addBlank(this, grid, wxALIGN_CENTER_HORIZONTAL);
  addRightLabel(this, grid, "Inverted");
  auto* inverted = new wxCheckBox(this, L::kInverted, wxEmptyString);
  // Only a starting state, set before any coefficient is bound through set().
  inverted->SetValue(false);
  inverted->SetToolTip(wxGetTranslation(wxString::FromUTF8(L::kInvertedTip)));
  grid->Add(inverted, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  // Two blanks push Done into the third column, under the slider and the check box.
  addBlank(this, grid, wxALIGN_CENTER_HORIZONTAL);
  addBlank(this, grid, wxALIGN_LEFT)->SetForegroundColour(wxColour(150, 0, 0));
  grid->Add(makeDefaultButton(this, L::kDone, "Done"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}
