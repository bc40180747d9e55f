#include "modules/qelModuleRegistrations.h"

#include "framework/qelModuleRegistry.h"
#include "framework/qelcModuleCore.h"
#include "support/qelTestEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

int32_t orderOf(const std::string& name) {
  const auto& order = qelModuleRegistry::coreOrder();
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == name) return static_cast<int32_t>(i);
  return -1;
}

// The core list of an engine after the program's registrations.
std::vector<MODULE_CORE_INFO> programCores() {
  qelModuleRegistry::clearInstalled();
  qelInstallModuleRegistrations();
  std::vector<MODULE_CORE_INFO> cores;
  qelModuleRegistry::loadModuleCoreList(cores);
  qelModuleRegistry::clearInstalled();
  return cores;
}

}  // namespace

// Every module class the program registers is one of the product's types and sits
// at that type's fixed index; it creates a module of its own name in both precisions.
TEST(ModuleRegistrations, ProductTypesInRegistryOrder) {
  const std::vector<MODULE_CORE_INFO> cores = programCores();
  qelTestEngine engine;
  ASSERT_EQ(cores.size(), static_cast<size_t>(qelModuleRegistry::kStockTypeCount)) << "not a product module type";
  for (size_t i = 0; i < cores.size(); ++i) {
    const MODULE_CORE_INFO& core = cores[i];
    SCOPED_TRACE(core.sname);
    EXPECT_EQ(orderOf(core.sname), static_cast<int32_t>(i));
    EXPECT_EQ(core.category, qelModuleRegistry::stockTypes()[i].category);
    if (!core.available) continue;  // EveryProductTypeIsInstalled names it
    ASSERT_NE(core.floatFactory, nullptr);
    ASSERT_NE(core.doubleFactory, nullptr);
    std::unique_ptr<qelcModuleCore<float, 0>> f(core.floatFactory(engine));
    std::unique_ptr<qelcModuleCore<double, 1>> d(core.doubleFactory(engine));
    EXPECT_EQ(std::string(f->getTypeName()), core.sname);
    EXPECT_EQ(std::string(d->getTypeName()), core.sname);
  }
}

// Every product type has its module class installed: a type whose registration line is
// missing would keep its place as a record the chooser never offers, and only the GUI
// suites would notice.
TEST(ModuleRegistrations, EveryProductTypeIsInstalled) {
  const std::vector<MODULE_CORE_INFO> cores = programCores();
  ASSERT_GE(cores.size(), qelModuleRegistry::stockTypes().size());
  for (size_t i = 0; i < qelModuleRegistry::stockTypes().size(); ++i) {
    const std::string_view type = qelModuleRegistry::stockTypes()[i].name;
    EXPECT_TRUE(cores[i].available) << type << " has no registration in qelInstallModuleRegistrations()"
                                    << " (src/modules/qelModuleRegistrations.cpp)";
  }
}
