#pragma once

// The small modal dialog in which the user renames a drop-down's item: one text field
// as wide as the drop-down and a "Done" button. Enter or "Done" store the text and confirm
// the edit, changed or not; Escape, a cancel command or a click outside leave it unchanged
// and confirm nothing.

#include <wx/dialog.h>
#include <wx/textctrl.h>

class qelDropDown;

// The editor's field: Escape ends the edit without storing.
class qelDropDownTextCtrl : public wxTextCtrl {
 public:
  using wxTextCtrl::wxTextCtrl;
  void OnChar(wxKeyEvent& event);
  bool m_bEscapePressed = false;  // the current end of the edit came from Escape

 private:
  wxDECLARE_EVENT_TABLE();
};

class qelDropDownEditable : public wxDialog {
 public:
  qelDropDownEditable(qelDropDown* parent, wxString* text);

  void OnEnter(wxCommandEvent& event);
  void OnButtonOk(wxCommandEvent& event);
  void OnButtonCancel(wxCommandEvent& event);
  void OnMouseClick(wxMouseEvent& event);

  qelDropDownTextCtrl* textField() const { return m_pTextField; }
  // True once Enter or "Done" ended the edit, also with the text as it was.
  bool confirmed() const { return m_bConfirmed; }
  // Where the editor belongs: over the drop-down, on the screen.
  wxPoint place() const { return m_place; }

 private:
  // Stores the field into the edited text unless Escape ended the edit; once only.
  void assimilate();
  void finish();

  wxPoint m_place;                 // the drop-down's screen position when the edit began
  wxString* m_psEdited = nullptr;  // the text being edited, not owned; null once stored or abandoned
  qelDropDownTextCtrl* m_pTextField = nullptr;
  bool m_bConfirmed = false;

  wxDECLARE_EVENT_TABLE();
};
