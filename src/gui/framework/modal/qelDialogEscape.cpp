#include "gui/framework/modal/qelDialogEscape.h"

#include "gui/input/qelEscapeCloser.h"

#include <wx/button.h>
#include <wx/event.h>
#include <wx/toplevel.h>

void qelDialogEscape::attach(wxTopLevelWindow& window, wxWindowID cancelKey) {
  // Bound handlers run before the event tables, so the dialog's own char hook (which
  // presses only a wxID_CANCEL button) never sees the key first.
  window.Bind(wxEVT_CHAR_HOOK, [&window, cancelKey](wxKeyEvent& event) {
    if (!qelEscapeCloser::isEscape(event)) {
      event.Skip();
      return;
    }
    answer(window, cancelKey);
  });
}

void qelDialogEscape::answer(wxTopLevelWindow& window, wxWindowID cancelKey) {
  if (cancelKey != wxID_NONE) {
    auto* key = dynamic_cast<wxButton*>(window.FindWindow(cancelKey));
    if (key != nullptr && key->IsShown() && key->IsThisEnabled()) {
      wxCommandEvent click(wxEVT_BUTTON, cancelKey);
      click.SetEventObject(key);
      key->ProcessWindowEvent(click);
      return;
    }
  }
  window.Close();
}
