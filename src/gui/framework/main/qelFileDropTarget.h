#pragma once

#include <wx/dnd.h>

class qelGenericGUI;

// Hands every dropped file, in the given order, to its GUI and accepts the drop.
class qelFileDropTarget : public wxFileDropTarget {
 public:
  explicit qelFileDropTarget(qelGenericGUI* gui) : m_pGUI(gui) {}
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

 private:
  qelGenericGUI* m_pGUI;
};
