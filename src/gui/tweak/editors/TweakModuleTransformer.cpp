#include "gui/tweak/editors/TweakModuleTransformer.h"

#include "gui/controls/slider/qelSlider.h"
#include "gui/tweak/editors/qelTweakEditorSizers.h"

#include <wx/button.h>

using L = qelTweakTransformerLogic;

wxIMPLEMENT_DYNAMIC_CLASS(TweakModuleTransformer, qelTweakEditorFrame);

wxBEGIN_EVENT_TABLE(TweakModuleTransformer, qelTweakEditorFrame)
  EVT_CLOSE(TweakModuleTransformer::OnCloseWindow)
  EVT_COMMAND_SCROLL(L::kMatching, TweakModuleTransformer::OnMatchingScroll)
  EVT_COMMAND_SCROLL(L::kPrimaryHighpass, TweakModuleTransformer::OnSliderScroll)
  EVT_COMMAND_SCROLL(L::kSecondaryLowpass, TweakModuleTransformer::OnSliderScroll)
  EVT_COMMAND_SCROLL(L::kDirect, TweakModuleTransformer::OnSliderScroll)
  EVT_COMMAND_SCROLL(L::kFluxLeakage, TweakModuleTransformer::OnSliderScroll)
  EVT_BUTTON(L::kDone, TweakModuleTransformer::OnDoneClick)
wxEND_EVENT_TABLE()

TweakModuleTransformer::TweakModuleTransformer() = default;

TweakModuleTransformer::TweakModuleTransformer(wxWindow* parent, wxWindowID id, const wxString& caption,
                                               const wxPoint& pos, const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

void TweakModuleTransformer::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* grid = qelTweakSizers::addTwoColumnGrid(top);
  for (const qelTweakSliderForm& form : L::kSliders) {
    grid->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(qelTweakCreateSlider(this, form), 0, wxEXPAND | wxALL, 5);
  }
  qelTweakSizers::addBlank(this, grid, wxALIGN_CENTER_HORIZONTAL);
  grid->Add(qelTweakSizers::makeDefaultButton(this, L::kDone, "Done"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}
