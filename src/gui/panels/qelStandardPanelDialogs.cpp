/*
 * Hands out the dialogs that panels use: the installed implementation, or a built-in one when none
 * is installed. The built-in one sends its three model editors through a single helper to the
 * Tweak editor factory, and runs the impulse file dialog itself.
 */
#include "gui/panels/qelStandardPanelDialogs.h"

#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "gui/framework/tweak/II_miscTweakEditorFactory.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

namespace {
II_miscPanelDialogs*& installed() {
  static II_miscPanelDialogs* dialogs = nullptr;
  return dialogs;
}
}  // namespace

// The previous pointer is returned so that a caller can put it back afterwards; passing null
// brings back the built-in dialogs. Nothing here deletes either object, so the installed one must
// outlive its use.
II_miscPanelDialogs* qelInstallPanelDialogs(II_miscPanelDialogs* dialogs) {
  II_miscPanelDialogs* previous = installed();
  installed() = dialogs;
  return previous;
}

II_miscPanelDialogs& qelPanelDialogs() {
  static qelStandardPanelDialogs own;
  // Looked up on each call, so a newly installed implementation serves the next request, while a
  // reference fetched earlier still names the old one.
  return installed() != nullptr ? *installed() : static_cast<II_miscPanelDialogs&>(own);
}

namespace {
// The panels' editor keys open the same editors as the Tweak pages, through the
// installed editor factory; without one (a build without editors) the key says so.
void openBound(wxWindow* parent, II_miscCoreAccess& module, qelTweakBinder binder, int32_t index,
               const wxString& caption) {
  II_miscTweakEditorFactory* factory = qelGetTweakEditorFactory();
  // A missing factory and a factory that returns false end the same way, in a logged warning and a
  // message to the user.
  if (factory != nullptr && factory->openBound(parent, module, binder, index, caption)) return;
  QEL_LOG(QEL_LOG_WARNING, "No editor for \"%s\" in this build", caption.utf8_str().data());
  qelMessage(kQelBoxOkInfo, "The editor \"%s\" is not available in this build.",
             caption.utf8_str().data());
}
}  // namespace

void qelStandardPanelDialogs::runFilterEditor(wxWindow* parent, const wxString& caption, II_miscCoreAccess& module,
                                              int32_t index) {
  openBound(parent, module, qelTweakBinder::filter, index, caption);
}

void qelStandardPanelDialogs::runTubeEditor(wxWindow* parent, const wxString& caption, II_miscCoreAccess& module) {
  // The tube and tonestack editors pass index 0; only the filter editor takes an index from its
  // caller.
  openBound(parent, module, qelTweakBinder::tube, 0, caption);
}

void qelStandardPanelDialogs::runTonestackEditor(wxWindow* parent, const wxString& caption,
                                                 II_miscCoreAccess& module) {
  openBound(parent, module, qelTweakBinder::tonestack, 0, caption);
}

bool qelStandardPanelDialogs::chooseImpulseFile(wxWindow* parent, const wxString& startFolder, wxString* path,
                                        wxString* folder) {
  wxFileDialog dialog(parent, "Load impulse files", startFolder, wxEmptyString, kImpulseWildcard,
                      wxFD_OPEN);
  // On cancel neither output is written, so the caller's strings keep their values; after OK both
  // pointers are written and must not be null.
  if (dialog.ShowModal() != wxID_OK) return false;
  *path = dialog.GetPath();
  *folder = dialog.GetDirectory();
  return true;
}
