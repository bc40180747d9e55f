#include "gui/framework/fileselector/qelFileSelectorChooser.h"

#include "gui/framework/fileselector/qelFileSelector.h"
#include "gui/framework/main/qelGenericGUI.h"

#include <wx/utils.h>

std::string qelFileSelectorChooser::choose(qelGenericGUI* parent, Mode mode, const std::string& extension,
                                           const std::string& caption) {
  return qelFileSelector::chooseOnce(parent, wxGetHomeDir(), wxString::FromUTF8(extension),
                                     wxString::FromUTF8(caption), mode == Mode::Save)
      .ToStdString(wxConvUTF8);
}
