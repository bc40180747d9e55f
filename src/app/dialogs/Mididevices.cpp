/*
 * Lists the MIDI inputs of the library passed in and stores the picked device number in the
 * caller's variable. The constructor builds an empty choice, and setValue must fill it before the
 * dialog is shown. The variable is written through a stored pointer and so must outlive the
 * dialog, while the library is used only during the fill.
 */
#include "app/dialogs/Mididevices.h"

#include "app/audio/qelAudioDeviceList.h"
#include "app/midi/qelMidiInput.h"
#include "framework/qelLog.h"
#include "gui/framework/modal/qelDialogEscape.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
enum : int { kChoiceId = 10002, kDoneId = 10004 };
}

wxIMPLEMENT_DYNAMIC_CLASS(Mididevices, wxDialog);

wxBEGIN_EVENT_TABLE(Mididevices, wxDialog)
  EVT_CHOICE(kChoiceId, Mididevices::OnInputSelected)
  EVT_BUTTON(kDoneId, Mididevices::OnDoneClick)
wxEND_EVENT_TABLE()

Mididevices::Mididevices(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
  // Keeps the command events of the choice and the button from reaching the parent window.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  wxDialog::Create(parent, id, caption, pos, size, style);
  CreateControls();
  // The close box and Escape end the dialog like Done (the choice is kept when made).
  SetEscapeId(kDoneId);
  qelDialogEscape::attach(*this, kDoneId);
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre();
}

Mididevices::~Mididevices() = default;

void Mididevices::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  top->Add(new wxStaticText(this, wxID_STATIC, _("Input device")), 0, wxALL, 5);
  m_pChoice = new wxChoice(this, kChoiceId, wxDefaultPosition, wxSize(250, -1));
  top->Add(m_pChoice, 0, wxGROW | wxALL, 5);
  top->Add(new wxButton(this, kDoneId, _("Done")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void Mididevices::setValue(int32_t* midiInput, qelMidiInput& library) {
  m_pMidiInput = midiInput;
  m_pChoice->Clear();
  m_pChoice->Enable(true);
  for (int32_t i = 0; i < library.countDevices(); ++i) {
    qelMidiDeviceInfo info;
    // Outputs and devices that give no information are skipped, so list positions and device
    // numbers drift apart: if device 0 is an output and device 1 an input, device 1 sits at
    // position 0. The number is therefore stored with the entry.
    if (!library.deviceInfo(i, info) || !info.input) continue;
    const int at = m_pChoice->Append(wxString::FromUTF8(info.name), reinterpret_cast<void*>(static_cast<intptr_t>(i)));
    // If the caller's device is no longer present, nothing is selected and its number is kept.
    if (i == *m_pMidiInput) m_pChoice->SetSelection(at);
  }
  if (m_pChoice->IsEmpty()) {
    QEL_LOG(QEL_LOG_STATUS, "No MIDI input device to choose");
    // A blank box would look like a fault of the dialog, as in the audio devices dialog;
    // nothing can be picked from it, and the caller's value stays.
    m_pChoice->Append(_(qelAudioDeviceList::kNoDevice), reinterpret_cast<void*>(static_cast<intptr_t>(-1)));
    m_pChoice->SetSelection(0);
    m_pChoice->Enable(false);
  }
}

void Mididevices::OnInputSelected(wxCommandEvent&) {
  const int sel = m_pChoice->GetSelection();
  if (sel == wxNOT_FOUND) return;
  const auto device = static_cast<int32_t>(reinterpret_cast<intptr_t>(m_pChoice->GetClientData(sel)));
  // The no-device entry carries -1, which must not overwrite the caller's number.
  if (device >= 0) *m_pMidiInput = device;
}

void Mididevices::OnDoneClick(wxCommandEvent&) { EndModal(0); }
