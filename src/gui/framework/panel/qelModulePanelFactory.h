#pragma once

// Creates each module's panel: the panel registered for its type, else the generic
// panel. Panels are created as children of the main GUI and bound to its engine.

#include "framework/II_miscPanelFactory.h"

#include <map>
#include <string>

class II_miscNativeAccess;
class qelModulePanel;

class qelModulePanelFactory : public II_miscPanelFactory {
 public:
  using Creator = qelModulePanel* (*)(wxWindow* parent, II_miscCoreAccess& module, II_miscNativeAccess* engine,
                                      int32_t x, int32_t y);

  II_miscModulePanel* createPanel(const char* typeName, wxWindow* parent, II_miscCoreAccess& module,
                                  II_miscEngineServices& engine, int32_t x, int32_t y) override;
  // A type's own panel class; later registrations replace earlier ones.
  static void registerPanel(const std::string& typeName, Creator creator);
  // Whether the type has a panel of its own (otherwise it gets the generic one).
  static bool hasPanel(const std::string& typeName);
  // The type's own panel, made outside the main GUI (null for a type without one).
  static qelModulePanel* createOwnPanel(const std::string& typeName, wxWindow* parent, II_miscCoreAccess& module,
                                        II_miscNativeAccess* engine, int32_t x, int32_t y);

 private:
  static std::map<std::string, Creator>& creators();
};
