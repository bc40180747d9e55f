#pragma once

// Which module types exist and in which order engines list them. Each module type
// has a registration function that appends its one MODULE_CORE_INFO record; the
// program installs the functions of the module classes it has at start-up, and
// every engine's module-core list then holds their records in the fixed order
// below, so a core index names the same type in both precisions.

#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelModuleCategory.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Appends exactly one record to the module-core list.
using qelModuleRegisterFn = void (*)(std::vector<MODULE_CORE_INFO>& cores);

class qelModuleRegistry {
 public:
  // The type names of the product's module types in registry order.
  static const std::vector<std::string_view>& coreOrder();

  // Installs (or replaces) the registration function of a type. Types outside
  // coreOrder() follow the known ones in installation order. GUI thread, before
  // engines load their lists.
  static void install(const char* typeName, qelModuleRegisterFn fn);
  // Forgets every installed function.
  static void clearInstalled();

  // Appends the seven categories in chooser order.
  static void loadModuleCoreCategories(std::vector<qelModuleCategory>& categories);
  // Calls every installed registration function in registry order.
  static void loadModuleCoreList(std::vector<MODULE_CORE_INFO>& cores);

  // Index of the first record whose name equals typeName exactly (case-sensitive;
  // null counts as empty), -1 when none.
  static int32_t findCoreIndex(const std::vector<MODULE_CORE_INFO>& cores, const char* typeName);
  // Category of that record, -1 when none.
  static int32_t getModuleCoreCategory(const std::vector<MODULE_CORE_INFO>& cores, const char* typeName);
};
