/*
 * Connects the engine's GUI hooks to this layer: it creates, refreshes and destroys the main
 * window, runs a module's Tweak dialog and installs the process-wide factories. The installed
 * objects are statics handed over by address, so they outlast any one window, and removal only
 * clears the hooks.
 */
#include "gui/framework/main/qelMainGuiFactory.h"

#include "engine/qelFileChooser.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/qelLog.h"
#include "gui/framework/fileselector/qelFileSelectorChooser.h"
#include "gui/framework/main/VashGUI.h"
#include "gui/framework/panel/qelModulePanel.h"
#include "gui/framework/panel/qelModulePanelFactory.h"
#include "gui/framework/tweak/II_miscModalRunner.h"
#include "gui/framework/tweak/qelTweakEditorFactory.h"
#include "gui/framework/tweak/tweakModuleDialog.h"
#include "gui/panels/qelAmpPanels.h"
#include "gui/panels/qelEffectPanels.h"
#include "gui/panels/qelStandardPanelDialogs.h"

#include <wx/toplevel.h>

qelGenericGUI* qelMainGuiFactory::createMainGUI(II_miscNativeAccess& engine, wxWindow* parent) {
  return new VashGUI(&engine, parent);
}

bool qelMainGuiFactory::setUpMainGUI(qelGenericGUI* gui) { return gui != nullptr && gui->setUpGUI(); }

void qelMainGuiFactory::destroyMainGUI(qelGenericGUI* gui) {
  // Destroy, not delete, is how wxWidgets wants a window to go.
  if (gui != nullptr) gui->Destroy();
}

void qelMainGuiFactory::refreshMainGUI(qelGenericGUI* gui) {
  if (gui != nullptr) gui->OnRefreshGUI();
}

namespace {
// The panel built for the module, searched through every top-level window.
wxWindow* findPanelOf(wxWindow* window, II_miscCoreAccess* module) {
  // Depth first, the window before its children, and the first match ends the search. Panels
  // without a module cannot match, as the caller passes the address of a real one.
  if (auto* panel = dynamic_cast<qelModulePanel*>(window); panel != nullptr && panel->getModule() == module)
    return panel;
  for (wxWindow* child : window->GetChildren())
    if (wxWindow* found = findPanelOf(child, module)) return found;
  return nullptr;
}
}  // namespace

void qelMainGuiFactory::runModuleTweak(II_miscCoreAccess& module) {
  wxWindow* parent = nullptr;
  for (wxWindow* top : wxTopLevelWindows)
    if ((parent = findPanelOf(top, &module)) != nullptr) break;
  // The search may find nothing; the dialog is then created without a parent.
  if (parent == nullptr) QEL_LOG(QEL_LOG_WARNING, "No panel of %s: its Tweak dialog opens alone", module.getTypeName());
  tweakModuleDialog dialog(parent, &module);
  dialog.ShowModal();
}

namespace {
qelMainGuiFactory g_mainGuiFactory;
qelModulePanelFactory g_panelFactory;
qelShowModalRunner g_modalRunner;
qelStandardPanelDialogs g_panelDialogs;
qelFileSelectorChooser g_fileChooser;

// The editors register once, on first installation.
qelTweakEditorFactory& programEditors() {
  // Built on the first call rather than at program start, and kept after removal. Installing again
  // reuses it, so the editors are not registered twice.
  static qelTweakEditorFactory factory = [] {
    qelTweakEditorFactory f(g_modalRunner);
    qelRegisterTweakEditors(f);
    return f;
  }();
  return factory;
}
}  // namespace

void qelInstallGuiFactories() {
  qelRegisterAmpPanels();
  qelRegisterEffectPanels();
  qelInstallMainGuiFactory(&g_mainGuiFactory);
  qelInstallPanelFactory(&g_panelFactory);
  qelInstallTweakEditorFactory(&programEditors());
  // The panels' editor keys open their editors through the factory above.
  qelInstallPanelDialogs(&g_panelDialogs);
  // The chain header's program and bank export and import choose their files here.
  qelInstallFileChooser(&g_fileChooser);
}

void qelRemoveGuiFactories() {
  qelInstallMainGuiFactory(nullptr);
  qelInstallPanelFactory(nullptr);
  qelInstallTweakEditorFactory(nullptr);
  // Cleared only while it is still ours, so a chooser installed by other code stays.
  if (qelGetFileChooser() == &g_fileChooser) qelInstallFileChooser(nullptr);
  // Dialogs someone else installed meanwhile stay.
  II_miscPanelDialogs* previous = qelInstallPanelDialogs(nullptr);
  if (previous != &g_panelDialogs) qelInstallPanelDialogs(previous);
}
