#pragma once

// The module types a benchmark can make, as the program registers them, with the
// repository's data folder as the program's (the models' built-in reverbs and the shipped
// impulses load): the types this build has a module class for, in both engines.

#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelAppPaths.h"
#include "framework/qelModuleRegistry.h"
#include "modules/qelModuleRegistrations.h"

#include <string_view>
#include <vector>

inline const std::vector<MODULE_CORE_INFO>& qelBenchModuleTypes() {
  static const std::vector<MODULE_CORE_INFO> types = [] {
    qelSetInstallationDir(QEL_SOURCE_DIR);
    qelSetDataDir("data");
    qelInstallModuleRegistrations();
    std::vector<MODULE_CORE_INFO> cores;
    qelModuleRegistry::loadModuleCoreList(cores);
    std::vector<MODULE_CORE_INFO> built;
    for (const MODULE_CORE_INFO& c : cores)
      if (c.floatFactory != nullptr && c.doubleFactory != nullptr) built.push_back(c);
    return built;
  }();
  return types;
}

// The type registered as name, or null.
inline const MODULE_CORE_INFO* qelBenchModuleType(std::string_view name) {
  for (const MODULE_CORE_INFO& t : qelBenchModuleTypes())
    if (t.sname == name) return &t;
  return nullptr;
}
