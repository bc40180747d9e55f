/*
 * Lays out the level editor as one slider above a Done button and connects both to the handlers in
 * the header. The ids come from qelTweakDBLogic, which ties the event table to the controls the
 * logic works on.
 */
#include "gui/tweak/editors/TweakModuleDB.h"

#include "gui/controls/slider/qelSlider.h"
#include "gui/tweak/editors/qelTweakEditorSizers.h"

#include <wx/button.h>

using L = qelTweakDBLogic;

wxIMPLEMENT_DYNAMIC_CLASS(TweakModuleDB, qelTweakEditorFrame);

wxBEGIN_EVENT_TABLE(TweakModuleDB, qelTweakEditorFrame)
  EVT_CLOSE(TweakModuleDB::OnCloseWindow)
  EVT_COMMAND_SCROLL(L::kLevel, TweakModuleDB::OnLevelScroll)
  EVT_BUTTON(L::kDone, TweakModuleDB::OnDoneClick)
wxEND_EVENT_TABLE()

TweakModuleDB::TweakModuleDB() = default;

TweakModuleDB::TweakModuleDB(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

void TweakModuleDB::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  // wxEXPAND stretches the slider to the window's width, while Done below keeps its own size and
  // stays centred.
  top->Add(qelTweakCreateSlider(this, L::kSlider), 0, wxEXPAND | wxALL, 5);
  top->Add(qelTweakSizers::makeDefaultButton(this, L::kDone, "Done"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}
