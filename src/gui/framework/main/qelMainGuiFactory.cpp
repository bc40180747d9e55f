#include "gui/framework/main/qelMainGuiFactory.h"

#include "framework/II_miscCoreAccess.h"
#include "framework/qelLog.h"
#include "gui/framework/main/VashGUI.h"
#include "gui/framework/panel/qelModulePanelFactory.h"
#include "gui/panels/qelAmpPanels.h"
#include "gui/panels/qelEffectPanels.h"

qelGenericGUI* qelMainGuiFactory::createMainGUI(II_miscNativeAccess& engine, wxWindow* parent) {
  return new VashGUI(&engine, parent);
}

bool qelMainGuiFactory::setUpMainGUI(qelGenericGUI* gui) { return gui != nullptr && gui->setUpGUI(); }

void qelMainGuiFactory::destroyMainGUI(qelGenericGUI* gui) {
  if (gui != nullptr) gui->Destroy();
}

void qelMainGuiFactory::refreshMainGUI(qelGenericGUI* gui) {
  if (gui != nullptr) gui->OnRefreshGUI();
}

void qelMainGuiFactory::runModuleTweak(II_miscCoreAccess& module) {
  QEL_LOG(QEL_LOG_STATUS, "No Tweak dialog for %s in this build", module.getTypeName());
}

namespace {
qelMainGuiFactory g_mainGuiFactory;
qelModulePanelFactory g_panelFactory;
}  // namespace

void qelInstallGuiFactories() {
  qelRegisterAmpPanels();
  qelRegisterEffectPanels();
  qelInstallMainGuiFactory(&g_mainGuiFactory);
  qelInstallPanelFactory(&g_panelFactory);
}

void qelRemoveGuiFactories() {
  qelInstallMainGuiFactory(nullptr);
  qelInstallPanelFactory(nullptr);
}
