#pragma once

// Answering the program's file selector from a test as a user would: the selector that
// runs modally now, then a typed name and Ok, or Cancel.

#include "gui/framework/fileselector/qelFileSelector.h"

#include <wx/app.h>
#include <wx/textctrl.h>

// The file selector in its modal run, or null while none runs.
inline qelFileSelector* qelModalFileSelector() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* s = dynamic_cast<qelFileSelector*>(w); s != nullptr && s->IsModal()) return s;
  return nullptr;
}

// Types name into the name field and presses Ok; a null name presses Cancel.
inline void qelAnswerFileSelector(qelFileSelector& selector, const char* name) {
  if (name == nullptr) {
    wxCommandEvent cancel(wxEVT_BUTTON, qelFileSelector::kCancelId);
    selector.OnCancel(cancel);
    return;
  }
  selector.nameField()->ChangeValue(wxString::FromUTF8(name));
  wxCommandEvent ok(wxEVT_BUTTON, qelFileSelector::kOkId);
  selector.OnOk(ok);
}
