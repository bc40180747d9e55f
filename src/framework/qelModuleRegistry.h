#pragma once

// Which module types exist and in which order engines list them. Each module type
// has a registration function that appends its one MODULE_CORE_INFO record; the
// program installs the functions of the module classes it has at start-up. Every
// engine's module-core list holds one record per product type at the type's fixed
// position, installed or not, so a core index names the same type in both
// precisions and in every build.

#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelModuleCategory.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Appends exactly one record to the module-core list.
using qelModuleRegisterFn = void (*)(std::vector<MODULE_CORE_INFO>& cores);

class qelModuleRegistry {
 public:
  struct StockType {
    std::string_view name;
    int32_t category;
  };
  // Records every engine lists before any other: the rows of stockTypes(), which the
  // build checks it against.
  static constexpr int32_t kStockTypeCount = 43;
  // The product's module types in registry order: a type's position is its core index.
  static const std::vector<StockType>& stockTypes();
  // Their type names, in the same order.
  static const std::vector<std::string_view>& coreOrder();

  // Installs (or replaces) the registration function of a type. Types outside
  // coreOrder() follow the known ones in installation order. GUI thread, before
  // engines load their lists.
  static void install(const char* typeName, qelModuleRegisterFn fn);
  // Forgets every installed function.
  static void clearInstalled();

  // Appends the seven categories in chooser order.
  static void loadModuleCoreCategories(std::vector<qelModuleCategory>& categories);
  // Appends one record per product type in registry order: the installed
  // type's own record, or notInstalledRecord for a type without a module class.
  // Installed types outside the product's list follow in installation order.
  static void loadModuleCoreList(std::vector<MODULE_CORE_INFO>& cores);
  // The place holder of a type this build cannot create: its name and category,
  // no factories, not offered by the chooser.
  static MODULE_CORE_INFO notInstalledRecord(std::string_view typeName, int32_t category);

  // Index of the first record whose name equals typeName exactly (case-sensitive;
  // null counts as empty), -1 when none.
  static int32_t findCoreIndex(const std::vector<MODULE_CORE_INFO>& cores, const char* typeName);
  // Category of that record, -1 when none.
  static int32_t getModuleCoreCategory(const std::vector<MODULE_CORE_INFO>& cores, const char* typeName);
};
