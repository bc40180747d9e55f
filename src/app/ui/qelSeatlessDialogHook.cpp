/*
 * Answers modal dialogs before they appear: wxID_NONE from Enter lets wxWidgets show the dialog,
 * while another value becomes its result without display.
 */
#include "app/ui/qelSeatlessDialogHook.h"

#include "framework/qelLog.h"
#include "gui/input/qelInputState.h"

#include <wx/dialog.h>

int qelSeatlessDialogHook::Enter(wxDialog* dialog) {
  if (qelInputState::get().hasPointer()) return wxID_NONE;
  const wxString title = dialog != nullptr ? dialog->GetTitle() : wxString();
  QEL_LOG(QEL_LOG_WARNING, "The display has no pointer: the dialog \"%s\" is answered Cancel unseen",
          title.utf8_str().data());
  return kAnswer;
}

void qelSeatlessDialogHook::Exit(wxDialog*) {}
