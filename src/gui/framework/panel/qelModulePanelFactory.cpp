/*
 * Turns a module's type name into the panel that shows it. Creators are registered by name in one
 * shared table, and createPanel() looks the name up there, handing over the engine it takes from
 * the main GUI. A name without an entry gets the generic panel; a parent that is not the main GUI
 * gets none.
 */
#include "gui/framework/panel/qelModulePanelFactory.h"

#include "gui/framework/main/qelGenericGUI.h"
#include "gui/framework/panel/qelGenericModulePanel.h"

std::map<std::string, qelModulePanelFactory::Creator>& qelModulePanelFactory::creators() {
  // Built on the first call, so registrations made during static initialisation find it ready in
  // whatever order they run.
  static std::map<std::string, Creator> table;
  return table;
}

void qelModulePanelFactory::registerPanel(const std::string& typeName, Creator creator) {
  // Registering a name again replaces its earlier creator.
  creators()[typeName] = creator;
}

bool qelModulePanelFactory::hasPanel(const std::string& typeName) { return creators().count(typeName) > 0; }

qelModulePanel* qelModulePanelFactory::createOwnPanel(const std::string& typeName, wxWindow* parent,
                                                      II_miscCoreAccess& module, II_miscNativeAccess* engine, int32_t x,
                                                      int32_t y) {
  const auto found = creators().find(typeName);
  return found != creators().end() ? found->second(parent, module, engine, x, y) : nullptr;
}

II_miscModulePanel* qelModulePanelFactory::createPanel(const char* typeName, wxWindow* parent,
                                                       II_miscCoreAccess& module, II_miscEngineServices&, int32_t x,
                                                       int32_t y) {
  // Panels live in the main GUI's column and reach the engine through it.
  auto* gui = dynamic_cast<qelGenericGUI*>(parent);
  if (gui == nullptr) return nullptr;
  if (qelModulePanel* panel = createOwnPanel(typeName != nullptr ? typeName : "", parent, module, gui->engine(), x, y))
    return panel;
  return new qelGenericModulePanel(parent, &module, gui->engine(), wxPoint(x, y));
}
