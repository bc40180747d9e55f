#include "gui/framework/chooser/qelDialogModuleChooser.h"

#include "gui/framework/chooser/chooseModuleDialog.h"

#include <wx/intl.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

int32_t qelDialogModuleChooser::chooseModule(wxWindow* parent, const std::vector<qelModuleCategory>& categories,
                                             const std::vector<MODULE_CORE_INFO>& cores, int32_t category) {
  // The modal run is a nested event loop in which a program change or a chain edit may
  // rebuild the panel that asked, or the window may close: the dialog lives on the heap,
  // owned by the top-level window rather than by the panel, and is read only if it is
  // still there afterwards.
  wxWindow* owner = parent != nullptr ? wxGetTopLevelParent(parent) : nullptr;
  auto* dialog = new chooseModuleDialog(owner, kDialogId, _("Modules"), wxDefaultPosition, wxSize(-1, 512),
                                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  wxWeakRef<chooseModuleDialog> alive(dialog);
  dialog->setModuleCores(categories, cores, category);
  dialog->ShowModal();
  if (!alive) return -1;
  // The list handed over is the registry's own, so its index is the registry index.
  const int32_t result = dialog->m_iResult;
  dialog->Destroy();
  return result;
}
