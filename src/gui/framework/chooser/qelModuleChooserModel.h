#pragma once

// What the module chooser shows, worked out without a window: the category shown
// first (kept from one chooser to the next), which modules it lists, and its columns.

#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelModuleCategory.h"

#include <string>
#include <vector>

class qelModuleChooserModel {
 public:
  static constexpr int kSelectIdBase = 20000;    // + module index: its "Select" button
  static constexpr int kCategoryIdBase = 21000;  // + category id: its button

  // The category the last chooser showed; 0 at the first opening of the process.
  static int selectedCategory();
  static void setSelectedCategory(int id);
  // Two columns on screens at least 810 pixels wide.
  static int columnsFor(int screenWidth) { return screenWidth >= 810 ? 2 : 1; }
  // Indices of the modules listed for the category: every available module when
  // there are no categories, else the available ones of that category.
  static std::vector<int> shownModules(const std::vector<qelModuleCategory>& categories,
                                       const std::vector<MODULE_CORE_INFO>& modules, int category);

  // Base address of the maker's help page for a missing description; empty (the
  // default) opens nothing.
  static void setHelpPageBase(const std::string& base);
  static std::string helpPageFor(const std::string& typeName);
  // True the first time in the process: a missing description is reported once.
  static bool firstMissingDescription();
  static void resetForTests();
};
