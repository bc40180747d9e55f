#pragma once

// The small modal dialog in which the user renames a drop-down's item: one text field
// as wide as the drop-down and a "Done" button. Enter or "Done" store the text and confirm
// the edit, changed or not; Escape, a cancel command or a click outside leave it unchanged
// and confirm nothing. The window below keeps its close button and its menus' keys (Alt+X):
// either ends the edit as Escape does, and passOnToWindow() then closes the window or
// runs the menu entry. A paste longer than the field keeps goes in as its first letters,
// as typing stops at the limit.

#include "gui/framework/modal/qelCloseRequest.h"

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <memory>

class qelDropDown;

// The editor's field: Escape ends the edit without storing.
class qelDropDownTextCtrl : public wxTextCtrl {
 public:
  using wxTextCtrl::wxTextCtrl;
  void OnChar(wxKeyEvent& event);
  // A paste takes what fits of the clipboard's text (the toolkit's own paste takes all of
  // it or nothing, after the selection it replaces is gone).
  void OnPaste(wxClipboardTextEvent& event);
  // The most letters the field takes (0: no limit).
  void setLimit(int letters);
  bool m_bEscapePressed = false;  // the current end of the edit came from Escape

 private:
  int m_iLimit = 0;

 private:
  wxDECLARE_EVENT_TABLE();
};

class qelDropDownEditable : public wxDialog {
 public:
  // maxChars > 0: the field takes no more characters than that.
  qelDropDownEditable(qelDropDown* parent, wxString* text, int maxChars = 0);

  void OnEnter(wxCommandEvent& event);
  void OnButtonOk(wxCommandEvent& event);
  void OnButtonCancel(wxCommandEvent& event);
  void OnMouseClick(wxMouseEvent& event);
  // A key of the window's menus (Alt+X), routed here by the dialog's accelerators, ends
  // the edit for the window.
  void OnWindowMenuKey(wxCommandEvent& event);
  // The window was asked to close (its close button): the edit ends for it.
  void OnWindowCloseRequest();
  // After the modal run: closes the window or runs its menu entry when the edit ended for
  // either; both wait until the events of this gesture are done.
  void passOnToWindow();

  qelDropDownTextCtrl* textField() const { return m_pTextField; }
  // True once Enter or "Done" ended the edit, also with the text as it was.
  bool confirmed() const { return m_bConfirmed; }
  // Where the editor belongs: over the drop-down, on the screen.
  wxPoint place() const { return m_place; }
  // The window below, whose close and menu keys end the edit.
  wxWindow* window() const { return m_pWindow; }
  // What the end passes on: the menu entry's id, or wxID_CLOSE for the close button;
  // wxID_NONE when the edit ended in the field.
  int windowRequest() const { return m_iWindowRequest; }
  bool watchesCloseButton() const { return m_pCloseHold && m_pCloseHold->holding(); }

 private:
  // Stores the field into the edited text unless Escape ended the edit; once only.
  void assimilate();
  void finish();
  // Ends the edit as Escape does, keeping what the window is to do afterwards.
  void leaveFor(int request);
  // Gives the dialog the keys of the window's menus as its accelerators.
  void takeWindowMenuKeys();

  wxPoint m_place;                 // the drop-down's screen position when the edit began
  wxString* m_psEdited = nullptr;  // the text being edited, not owned; null once stored or abandoned
  qelDropDownTextCtrl* m_pTextField = nullptr;
  bool m_bConfirmed = false;
  wxWindow* m_pWindow = nullptr;  // the drop-down's top-level window
  int m_iWindowRequest = wxID_NONE;
  std::unique_ptr<qelCloseRequest::Hold> m_pCloseHold;  // from the first showing on

  wxDECLARE_EVENT_TABLE();
};
