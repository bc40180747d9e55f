#include "gui/panels/qelStandardPanelDialogs.h"

#include "framework/qelLog.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

namespace {
II_miscPanelDialogs*& installed() {
  static II_miscPanelDialogs* dialogs = nullptr;
  return dialogs;
}
}  // namespace

II_miscPanelDialogs* qelInstallPanelDialogs(II_miscPanelDialogs* dialogs) {
  II_miscPanelDialogs* previous = installed();
  installed() = dialogs;
  return previous;
}

II_miscPanelDialogs& qelPanelDialogs() {
  static qelStandardPanelDialogs own;
  return installed() != nullptr ? *installed() : static_cast<II_miscPanelDialogs&>(own);
}

void qelStandardPanelDialogs::runFilterEditor(wxWindow*, const wxString& caption, II_miscCoreAccess&, int32_t) {
  QEL_LOG(QEL_LOG_WARNING, "No filter editor installed for \"%s\"", caption.utf8_str().data());
}

void qelStandardPanelDialogs::runTubeEditor(wxWindow*, const wxString& caption, II_miscCoreAccess&) {
  QEL_LOG(QEL_LOG_WARNING, "No tube-stage editor installed for \"%s\"", caption.utf8_str().data());
}

void qelStandardPanelDialogs::runTonestackEditor(wxWindow*, const wxString& caption, II_miscCoreAccess&) {
  QEL_LOG(QEL_LOG_WARNING, "No tone-stack editor installed for \"%s\"", caption.utf8_str().data());
}

bool qelStandardPanelDialogs::chooseImpulseFile(wxWindow* parent, const wxString& startFolder, wxString* path,
                                        wxString* folder) {
  wxFileDialog dialog(parent, "Load impulse files", startFolder, wxEmptyString, kImpulseWildcard,
                      wxFD_OPEN);
  if (dialog.ShowModal() != wxID_OK) return false;
  *path = dialog.GetPath();
  *folder = dialog.GetDirectory();
  return true;
}
