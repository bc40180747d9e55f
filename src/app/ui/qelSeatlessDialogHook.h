#pragma once

// On a display without a pointer (a Wayland compositor that offers no seat, such as a
// headless one) the toolkit's modal dialogs end the process: before a dialog is shown the
// toolkit lets go of the pointer grab, and it asks the display for the seat's pointer
// without checking that there is one. So while this hook is registered every modal dialog
// on a display without a pointer is answered Cancel without being shown, and its title is
// logged; a keyboard alone does not keep the toolkit from asking for the pointer. Where
// there is a pointer the dialogs are shown as always.

#include <wx/modalhook.h>

class qelSeatlessDialogHook : public wxModalDialogHook {
 public:
  // What a dialog on a display without a seat answers.
  static constexpr int kAnswer = wxID_CANCEL;

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;
};
