#pragma once

#include <wx/dialog.h>

#include <cstdint>

class wxChoice;
class qelMidiInput;

// The modal dialog in which the user picks the MIDI input; the choice is
// written into the caller's variable when the user makes it.
class Mididevices : public wxDialog {
 public:
  Mididevices(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style = wxDEFAULT_DIALOG_STYLE);
  ~Mididevices() override;

  void setValue(int32_t* midiInput, qelMidiInput& library);

 private:
  void CreateControls();
  void OnInputSelected(wxCommandEvent& event);
  void OnDoneClick(wxCommandEvent& event);

  int32_t* m_pMidiInput = nullptr;
  wxChoice* m_pChoice = nullptr;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(Mididevices);
  wxDECLARE_EVENT_TABLE();

 public:
  Mididevices() = default;
};
