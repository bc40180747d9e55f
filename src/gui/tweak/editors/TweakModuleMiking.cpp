/*
 * Builds the microphone editor: a framed group with the model list and the sliders, and an Apply
 * button beneath it. Only Apply and the closing of the window have entries in the event table, so
 * changing the list or a slider runs no handler of this class.
 */
#include "gui/tweak/editors/TweakModuleMiking.h"

#include "gui/controls/slider/qelSlider.h"
#include "gui/tweak/editors/qelTweakEditorSizers.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/statbox.h>

using L = qelTweakMikingLogic;

wxIMPLEMENT_DYNAMIC_CLASS(TweakModuleMiking, qelTweakEditorFrame);

wxBEGIN_EVENT_TABLE(TweakModuleMiking, qelTweakEditorFrame)
  EVT_CLOSE(TweakModuleMiking::OnCloseWindow)
  EVT_BUTTON(L::kApply, TweakModuleMiking::OnApplyClick)
wxEND_EVENT_TABLE()

TweakModuleMiking::TweakModuleMiking() = default;

TweakModuleMiking::TweakModuleMiking(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                     const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

void TweakModuleMiking::CreateControls() {
  using namespace qelTweakSizers;
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* box = new wxStaticBox(this, wxID_ANY, _("Microphone setup"));
  auto* group = new wxStaticBoxSizer(box, wxHORIZONTAL);
  top->Add(group, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
  group->Add(grid, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  // The group's controls are children of the static box rather than of the frame, as wxWidgets
  // recommends for controls inside a wxStaticBoxSizer.
  addRightLabel(box, grid, "Microphone model");
  auto* model = new wxChoice(box, L::kModel, wxDefaultPosition, wxSize(128, -1));
  // "None" takes index 0 and shifts the models by one: L::kModelNames[0] is list index 1.
  model->Append(_("None"));
  for (const char* name : L::kModelNames) model->Append(wxGetTranslation(wxString::FromUTF8(name)));
  grid->Add(model, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  // Parallel to L::kSliders: labels[i] names slider i, so a change of order there has to be made
  // here too.
  const char* labels[L::kSliderCount] = {"Distance from speaker", "Distance from cone", "Angle"};
  for (int i = 0; i < L::kSliderCount; ++i) {
    addRightLabel(box, grid, labels[i]);
    grid->Add(qelTweakCreateSlider(box, L::kSliders[i]), 0, wxALIGN_CENTER | wxALL, 5);
  }
  grid->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
  top->Add(makeDefaultButton(this, L::kApply, "Apply"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}
