#include "gui/framework/chooser/qelDialogModuleChooser.h"

#include "gui/framework/chooser/chooseModuleDialog.h"

#include <wx/intl.h>

int32_t qelDialogModuleChooser::chooseModule(wxWindow* parent, const std::vector<qelModuleCategory>& categories,
                                             const std::vector<MODULE_CORE_INFO>& cores, int32_t category) {
  chooseModuleDialog dialog(parent, kDialogId, _("Modules"), wxDefaultPosition, wxSize(-1, 512),
                            wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  dialog.setModuleCores(categories, cores, category);
  dialog.ShowModal();
  // The list handed over is the registry's own, so its index is the registry index.
  return dialog.m_iResult;
}
