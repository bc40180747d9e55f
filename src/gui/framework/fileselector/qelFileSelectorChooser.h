#pragma once

// The engine's program and bank files are chosen in the program's own file selector,
// below the user's home directory, over the engine's window. A file to save is named with
// the extension it is written under before the selector asks about it.

#include "engine/qelFileChooser.h"

#include <wx/string.h>

class wxWindow;

class qelFileSelectorChooser : public qelFileChooser {
 public:
  std::string choose(qelGenericGUI* parent, Mode mode, const std::string& extension,
                     const std::string& caption) override;
  // The caller's check runs in the selector, over it: a name it does not take keeps the
  // selector open with the name as typed.
  std::string choosePrefix(qelGenericGUI* parent, const std::string& extension, const std::string& caption,
                           const NameCheck& mayUse) override;

 private:
  // One selection of a name to save under, taken as typed, that asks nothing about an
  // existing file of that name; mayUse (when set) judges each chosen name.
  static wxString selectName(wxWindow* parent, const wxString& extension, const wxString& caption,
                             const NameCheck& mayUse);
};
