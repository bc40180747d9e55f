#include "gui/tweak/editors/TweakModuleSpeakers.h"

#include "gui/tweak/editors/qelTweakEditorSizers.h"

#include <wx/button.h>
#include <wx/choice.h>

using L = qelTweakSpeakersLogic;

wxIMPLEMENT_DYNAMIC_CLASS(TweakModuleSpeakers, qelTweakEditorFrame);

wxBEGIN_EVENT_TABLE(TweakModuleSpeakers, qelTweakEditorFrame)
  EVT_CLOSE(TweakModuleSpeakers::OnCloseWindow)
  EVT_BUTTON(L::kDone, TweakModuleSpeakers::OnDoneClick)
wxEND_EVENT_TABLE()

TweakModuleSpeakers::TweakModuleSpeakers() = default;

TweakModuleSpeakers::TweakModuleSpeakers(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

void TweakModuleSpeakers::CreateControls() {
  using namespace qelTweakSizers;
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* grid = qelTweakSizers::addTwoColumnGrid(top);

  addRightLabel(this, grid, "Speaker type");
  wxArrayString types;
  for (const char* name : L::kTypeNames) types.Add(wxString::FromUTF8(name));
  grid->Add(new wxChoice(this, L::kType, wxDefaultPosition, wxDefaultSize, types, 0), 0, wxALIGN_CENTER | wxALL, 5);

  addRightLabel(this, grid, "Speakers in cabinet");
  auto* count = new wxChoice(this, L::kCount, wxDefaultPosition, wxSize(128, -1));
  for (const char* name : L::kCountNames) count->Append(wxString::FromUTF8(name));
  grid->Add(count, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  grid->Add(5, 5, 0, wxALL, 5);
  grid->Add(makeDefaultButton(this, L::kDone, "Done"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}
