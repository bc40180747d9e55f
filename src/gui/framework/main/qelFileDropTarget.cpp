/*
 * Passes dropped paths to the GUI and reports success whatever OnDropFile returns.
 */
#include "gui/framework/main/qelFileDropTarget.h"

#include "gui/framework/main/qelGenericGUI.h"

bool qelFileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) {
  for (const wxString& name : names) m_pGUI->OnDropFile(name);
  return true;
}
