#include "gui/framework/fileselector/qelFileSelectorChooser.h"

#include "gui/framework/fileselector/qelFileSelector.h"
#include "gui/framework/main/qelGenericGUI.h"

#include <wx/intl.h>
#include <wx/utils.h>

#include <utility>

namespace {
// A selector whose chosen name only begins the names of other files: it keeps the name as
// typed, and an existing file of that name is no reason to ask; the caller's check, if
// any, judges every chosen name while the selector stays.
class NamingSelector : public qelFileSelector {
 public:
  NamingSelector(wxWindow* parent, wxWindowID id, const wxString& caption, qelFileChooser::NameCheck check)
      : qelFileSelector(parent, id, caption, wxDefaultPosition, wxDefaultSize,
                        wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL),
        m_check(std::move(check)) {
    m_bSaveUnderExtension = false;
  }

 protected:
  bool confirmOverwrite() override { return mayUse(); }
  bool mayUse() override { return !m_check || m_check(m_chosenPath.utf8_string()); }

 private:
  qelFileChooser::NameCheck m_check;
};
}  // namespace

std::string qelFileSelectorChooser::choose(qelGenericGUI* parent, Mode mode, const std::string& extension,
                                           const std::string& caption) {
  const wxString ext = wxString::FromUTF8(extension);
  const wxString text = wxString::FromUTF8(caption);
  // The selector names a file to save with the extension before it asks about it.
  const wxString chosen = mode == Mode::Prefix ? selectName(parent, ext, text, NameCheck())
                                               : qelFileSelector::chooseOnce(parent, wxGetHomeDir(), ext, text,
                                                                             mode == Mode::Save);
  return chosen.ToStdString(wxConvUTF8);
}

std::string qelFileSelectorChooser::choosePrefix(qelGenericGUI* parent, const std::string& extension,
                                                 const std::string& caption, const NameCheck& mayUse) {
  return selectName(parent, wxString::FromUTF8(extension), wxString::FromUTF8(caption), mayUse)
      .ToStdString(wxConvUTF8);
}

wxString qelFileSelectorChooser::selectName(wxWindow* parent, const wxString& extension, const wxString& caption,
                                            const NameCheck& mayUse) {
  NamingSelector selector(parent, qelFileSelector::kDialogId, wxGetTranslation("File Selector"), mayUse);
  wxArrayString extensions;
  extensions.Add(extension);
  selector.setUpForSave(wxGetHomeDir(), wxString(), extensions, caption);
  selector.ShowModal();
  return selector.m_chosenPath;
}
