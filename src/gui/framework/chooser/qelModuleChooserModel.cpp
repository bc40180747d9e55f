/*
 * Keeps the chooser's state in process-wide variables, so the category shown last, the help base
 * and the once-only missing-description flag outlive the dialog. The listing itself is computed
 * from its arguments alone.
 */
#include "gui/framework/chooser/qelModuleChooserModel.h"

#include <atomic>
#include <mutex>

namespace {
// GUI thread only, like the dialog; atomics keep a stray reader safe.
std::atomic<int> g_selectedCategory{0};
std::atomic<bool> g_missingReported{false};
std::mutex g_helpLock;
std::string g_helpBase;
}  // namespace

int qelModuleChooserModel::selectedCategory() { return g_selectedCategory; }
void qelModuleChooserModel::setSelectedCategory(int id) { g_selectedCategory = id; }

std::vector<int> qelModuleChooserModel::shownModules(const std::vector<qelModuleCategory>& categories,
                                                     const std::vector<MODULE_CORE_INFO>& modules, int category) {
  std::vector<int> out;
  for (size_t i = 0; i < modules.size(); ++i) {
    if (!modules[i].available) continue;
    // With no categories this filter is off. With some, category 2 over modules of categories 2,
    // 1, 2 gives indices 0 and 2, which are positions in the full list.
    if (!categories.empty() && modules[i].category != category) continue;
    out.push_back(static_cast<int>(i));
  }
  return out;
}

void qelModuleChooserModel::setHelpPageBase(const std::string& base) {
  std::lock_guard<std::mutex> lock(g_helpLock);
  g_helpBase = base;
}

std::string qelModuleChooserModel::helpPageFor(const std::string& typeName) {
  std::lock_guard<std::mutex> lock(g_helpLock);
  if (g_helpBase.empty()) return std::string();
  return g_helpBase + typeName + "_dot_ini";
}

// exchange sets the flag and returns its old value in one step, so two callers cannot both get
// true.
bool qelModuleChooserModel::firstMissingDescription() { return !g_missingReported.exchange(true); }

void qelModuleChooserModel::resetForTests() {
  g_selectedCategory = 0;
  g_missingReported = false;
  setHelpPageBase(std::string());
}
