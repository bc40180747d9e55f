#include "app/ui/qelWxMessagePresenter.h"

#include <wx/msgdlg.h>
#include <wx/toplevel.h>

int32_t qelWxMessagePresenter::answerOf(int returnCode) {
  switch (returnCode) {
    case wxID_YES: return wxYES;
    case wxID_OK: return wxOK;
    case wxID_NO: return wxNO;
    case wxID_CANCEL: return wxCANCEL;
    default: return 0;
  }
}

int32_t qelWxMessagePresenter::showModal(const std::string& text, const std::string& caption, int32_t style) {
  wxMessageDialog dialog(nullptr, wxString::FromUTF8(text), wxString::FromUTF8(caption), style);
  return answerOf(dialog.ShowModal());
}

bool qelWxMessagePresenter::isTopLevelWindowOpen(qelWindowHandle window) {
  for (wxWindow* w : wxTopLevelWindows)
    if (w == window) return true;
  return false;
}

void qelWxMessagePresenter::hideAndDestroy(qelWindowHandle window) {
  for (wxWindow* w : wxTopLevelWindows) {
    if (w != window) continue;
    w->Hide();
    w->Destroy();
    return;
  }
}
