#include "gui/tweak/editors/TweakModuleTonestack.h"

#include "framework/qelTonestackTypes.h"
#include "gui/tweak/editors/qelTweakEditorSizers.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>

using L = qelTweakTonestackLogic;

wxIMPLEMENT_DYNAMIC_CLASS(TweakModuleTonestack, qelTweakEditorFrame);

wxBEGIN_EVENT_TABLE(TweakModuleTonestack, qelTweakEditorFrame)
  EVT_CLOSE(TweakModuleTonestack::OnCloseWindow)
  EVT_BUTTON(L::kDone, TweakModuleTonestack::OnDoneClick)
wxEND_EVENT_TABLE()

TweakModuleTonestack::TweakModuleTonestack() = default;

TweakModuleTonestack::TweakModuleTonestack(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

void TweakModuleTonestack::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* grid = qelTweakSizers::addTwoColumnGrid(top);
  grid->Add(new wxStaticText(this, L::kLabel, _("Tonestack")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* choice = new wxChoice(this, L::kChoice, wxDefaultPosition, wxSize(150, -1));
  choice->SetToolTip(
      _("A \"tonestack\" is a set of tone controls, usually bass, mid and treble.\nMany amp manufacturers use a "
        "standard set of controls with the\nsame behaviour. Each set has a unique tone, and adds to the \noverall "
        "tone of the amp."));
  grid->Add(choice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(qelTweakSizers::makeDefaultButton(this, L::kDone, "Done"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void TweakModuleTonestack::set(qelTonestackSettings* record) {
  if (auto* choice = dynamic_cast<wxChoice*>(FindWindow(L::kChoice)); choice != nullptr && choice->IsEmpty()) {
    for (int32_t i = 0; i < getTonestackTypeCount(); ++i) {
      const qelTonestackType* type = getTonestackType(i);
      choice->Append(wxString::FromUTF8(type->name), reinterpret_cast<void*>(static_cast<intptr_t>(type->id)));
    }
  }
  m_logic.set(record);
}
