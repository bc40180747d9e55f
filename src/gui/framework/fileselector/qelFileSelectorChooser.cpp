#include "gui/framework/fileselector/qelFileSelectorChooser.h"

#include "gui/framework/fileselector/qelFileSelector.h"
#include "gui/framework/main/qelGenericGUI.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

namespace {
// A selector whose chosen name only names other files: an existing file of that name is
// no reason to ask.
class NamingSelector : public qelFileSelector {
 public:
  using qelFileSelector::qelFileSelector;

 protected:
  bool confirmOverwrite() override { return true; }
};
}  // namespace

std::string qelFileSelectorChooser::choose(qelGenericGUI* parent, Mode mode, const std::string& extension,
                                           const std::string& caption) {
  const wxString ext = wxString::FromUTF8(extension);
  if (mode == Mode::Prefix) return selectName(parent, ext, wxString::FromUTF8(caption)).ToStdString(wxConvUTF8);
  for (;;) {
    const wxString chosen = select(parent, ext, wxString::FromUTF8(caption), mode == Mode::Save);
    if (chosen.empty() || mode == Mode::Open) return chosen.ToStdString(wxConvUTF8);
    // The file is written under the extension: a name typed without it (or with another)
    // names another file than the one the selector asked about.
    wxFileName written(chosen);
    written.SetExt(ext);
    const wxString path = written.GetFullPath();
    if (path == chosen || !wxFileExists(path) || confirmOverwrite(parent)) return path.ToStdString(wxConvUTF8);
  }
}

wxString qelFileSelectorChooser::select(wxWindow* parent, const wxString& extension, const wxString& caption,
                                        bool forSaving) {
  return qelFileSelector::chooseOnce(parent, wxGetHomeDir(), extension, caption, forSaving);
}

wxString qelFileSelectorChooser::selectName(wxWindow* parent, const wxString& extension, const wxString& caption) {
  NamingSelector selector(parent, qelFileSelector::kDialogId, wxGetTranslation("File Selector"), wxDefaultPosition,
                          wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
  wxArrayString extensions;
  extensions.Add(extension);
  selector.setUpForSave(wxGetHomeDir(), wxString(), extensions, caption);
  selector.ShowModal();
  return selector.m_chosenPath;
}

bool qelFileSelectorChooser::confirmOverwrite(wxWindow* parent) { return qelFileSelector::askOverwrite(parent); }
