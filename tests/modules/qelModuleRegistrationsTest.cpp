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

}  // namespace

// Every module class the program registers is one of the product's types, appears
// once, keeps the registry's relative order and creates a module of its own name in
// both precisions.
TEST(ModuleRegistrations, ProductTypesInRegistryOrder) {
  qelModuleRegistry::clearInstalled();
  qelInstallModuleRegistrations();
  std::vector<MODULE_CORE_INFO> cores;
  qelModuleRegistry::loadModuleCoreList(cores);
  qelModuleRegistry::clearInstalled();
  qelTestEngine engine;
  int32_t previous = -1;
  for (const MODULE_CORE_INFO& core : cores) {
    SCOPED_TRACE(core.sname);
    const int32_t position = orderOf(core.sname);
    ASSERT_GE(position, 0) << "not a product module type";
    EXPECT_GT(position, previous);
    previous = position;
    EXPECT_TRUE(core.available);
    ASSERT_NE(core.floatFactory, nullptr);
    ASSERT_NE(core.doubleFactory, nullptr);
    std::unique_ptr<qelcModuleCore<float, 0>> f(core.floatFactory(engine));
    std::unique_ptr<qelcModuleCore<double, 1>> d(core.doubleFactory(engine));
    EXPECT_EQ(std::string(f->getTypeName()), core.sname);
    EXPECT_EQ(std::string(d->getTypeName()), core.sname);
  }
}
