#pragma once

// The engine's program and bank files are chosen in the program's own file selector,
// below the user's home directory, over the engine's window. A file to save is named with
// the extension it is written under.

#include "engine/qelFileChooser.h"

#include <wx/string.h>

class wxWindow;

class qelFileSelectorChooser : public qelFileChooser {
 public:
  std::string choose(qelGenericGUI* parent, Mode mode, const std::string& extension,
                     const std::string& caption) override;

 protected:
  // One selection in the file selector (empty: none); tests script it.
  virtual wxString select(wxWindow* parent, const wxString& extension, const wxString& caption, bool forSaving);
  // One selection of a name to save under that asks nothing about an existing file.
  virtual wxString selectName(wxWindow* parent, const wxString& extension, const wxString& caption);
  // Asks before the file written under the extension, which the selector did not ask
  // about, is replaced; true unless the user says no.
  virtual bool confirmOverwrite(wxWindow* parent);
};
