#include "gui/tweak/editors/TweakModulePowerSupply.h"

#include "gui/controls/slider/qelSlider.h"
#include "gui/tweak/editors/qelTweakEditorSizers.h"
#include "modules/stages/qelPowerSupplySettings.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>

using L = qelTweakPowerSupplyLogic;

wxIMPLEMENT_DYNAMIC_CLASS(TweakModulePowerSupply, qelTweakEditorFrame);

wxBEGIN_EVENT_TABLE(TweakModulePowerSupply, qelTweakEditorFrame)
  EVT_CLOSE(TweakModulePowerSupply::OnCloseWindow)
  EVT_CHOICE(L::kTemplate, TweakModulePowerSupply::OnTemplateSelected)
  EVT_COMMAND_SCROLL(L::kDrain, TweakModulePowerSupply::OnSliderScroll)
  EVT_COMMAND_SCROLL(L::kChargeSpeed, TweakModulePowerSupply::OnSliderScroll)
  EVT_COMMAND_SCROLL(L::kFilterTap, TweakModulePowerSupply::OnSliderScroll)
  EVT_COMMAND_SCROLL(L::kInfluence, TweakModulePowerSupply::OnSliderScroll)
  EVT_BUTTON(L::kApply, TweakModulePowerSupply::OnApplyClick)
wxEND_EVENT_TABLE()

TweakModulePowerSupply::TweakModulePowerSupply() = default;

TweakModulePowerSupply::TweakModulePowerSupply(wxWindow* parent, wxWindowID id, const wxString& caption,
                                               const wxPoint& pos, const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

void TweakModulePowerSupply::CreateControls() {
  using namespace qelTweakSizers;
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* grid = qelTweakSizers::addTwoColumnGrid(top);

  addRightLabel(this, grid, "Template");
  wxArrayString names;
  for (const char* name : qelPowerSupplyTemplateNames) names.Add(wxGetTranslation(wxString::FromUTF8(name)));
  auto* choice = new wxChoice(this, L::kTemplate, wxDefaultPosition, wxDefaultSize, names, 0);
  choice->SetToolTip(_("Load a template for the settings below."));
  grid->Add(choice, 0, wxEXPAND | wxALL, 5);

  const char* labels[] = {"Drain", "Charge speed", "Filter tap", "Influence"};
  for (int i = 0; i < L::kSliderCount; ++i) {
    if (i == 3) {
      grid->Add(5, 10, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 0);
      grid->Add(5, 10, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 0);
    }
    addRightLabel(this, grid, labels[i]);
    grid->Add(qelTweakCreateSlider(this, L::kSliders[i]), 0, wxEXPAND | wxALL, 5);
  }
  addBlank(this, grid, wxALIGN_CENTER_HORIZONTAL);
  grid->Add(makeDefaultButton(this, L::kApply, "Apply"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void TweakModulePowerSupply::OnTemplateSelected(wxCommandEvent&) { m_logic.onTemplateSelected(); }

void TweakModulePowerSupply::OnApplyClick(wxCommandEvent&) { m_logic.onApply(); }
