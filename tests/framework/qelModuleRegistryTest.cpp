#include "framework/qelModuleRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Registration functions of stand-in records: each appends one record named after
// the type, without factories (the registry never calls them).
const char* g_names[] = {"amp_brennixDuskan", "vsthost", "convolver", "utl_tuner", "local_test_module", "fx_01"};
const int32_t g_categories[] = {4, 1, 3, 6, 6, 1};

template <int N>
void appendNamed(std::vector<MODULE_CORE_INFO>& cores) {
  MODULE_CORE_INFO info;
  info.sname = g_names[N];
  info.category = g_categories[N];
  cores.push_back(info);
}

class ModuleRegistry : public ::testing::Test {
 protected:
  void SetUp() override { qelModuleRegistry::clearInstalled(); }
  void TearDown() override { qelModuleRegistry::clearInstalled(); }
};

std::vector<std::string> namesOf(const std::vector<MODULE_CORE_INFO>& cores) {
  std::vector<std::string> names;
  for (const MODULE_CORE_INFO& c : cores) names.push_back(c.sname);
  return names;
}

}  // namespace

TEST_F(ModuleRegistry, CategoriesInChooserOrder) {
  struct Row {
    int32_t id;
    const char* name;
    int32_t buttonType;
  };
  const Row expected[] = {{5, "Stomp boxes", 11}, {4, "Amps", 14},    {0, "Preamps", 8}, {2, "Poweramps", 9},
                          {3, "Speakers", 10},    {1, "Effects", 12}, {6, "Tools", 13}};
  std::vector<qelModuleCategory> categories;
  qelModuleRegistry::loadModuleCoreCategories(categories);
  ASSERT_EQ(categories.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(categories[i].id, expected[i].id) << i;
    EXPECT_EQ(categories[i].name, expected[i].name) << i;
    EXPECT_EQ(categories[i].buttonType, expected[i].buttonType) << i;
  }
}

TEST_F(ModuleRegistry, FixedOrderHas43TypesEachOnce) {
  const auto& order = qelModuleRegistry::coreOrder();
  ASSERT_EQ(order.size(), 43u);
  EXPECT_EQ(order[0], "vsthost");
  EXPECT_EQ(order[7], "reverb_3");
  EXPECT_EQ(order[19], "convolver");
  EXPECT_EQ(order[28], "delay2");
  EXPECT_EQ(order[30], "utl_tuner");
  EXPECT_EQ(order[37], "amp_brennixTarn");
  EXPECT_EQ(order[42], "amp_brennixDuskan");
  for (size_t i = 0; i < order.size(); ++i) {
    for (size_t j = i + 1; j < order.size(); ++j) EXPECT_NE(order[i], order[j]);
    // Neither the splitters, the merge type nor the delay base class have records.
    EXPECT_NE(order[i], "delay");
    EXPECT_NE(order[i], "utl_splitter_a");
    EXPECT_NE(order[i], "utl_splitter_b");
    EXPECT_NE(order[i], "utl_splitter_merge");
  }
}

TEST_F(ModuleRegistry, ListKeepsRegistryOrderWhateverTheInstallOrder) {
  // Installed out of order, with one type outside the product's list.
  qelModuleRegistry::install("local_test_module", &appendNamed<4>);
  qelModuleRegistry::install("amp_brennixDuskan", &appendNamed<0>);
  qelModuleRegistry::install("utl_tuner", &appendNamed<3>);
  qelModuleRegistry::install("vsthost", &appendNamed<1>);
  qelModuleRegistry::install("fx_01", &appendNamed<5>);
  qelModuleRegistry::install("convolver", &appendNamed<2>);
  std::vector<MODULE_CORE_INFO> cores;
  qelModuleRegistry::loadModuleCoreList(cores);
  EXPECT_EQ(namesOf(cores), (std::vector<std::string>{"vsthost", "fx_01", "convolver", "utl_tuner",
                                                      "amp_brennixDuskan", "local_test_module"}));
}

TEST_F(ModuleRegistry, ReinstallReplacesAndNothingInstalledGivesEmptyList) {
  std::vector<MODULE_CORE_INFO> cores;
  qelModuleRegistry::loadModuleCoreList(cores);
  EXPECT_TRUE(cores.empty());
  qelModuleRegistry::install("vsthost", &appendNamed<1>);
  qelModuleRegistry::install("vsthost", &appendNamed<1>);
  qelModuleRegistry::install(nullptr, &appendNamed<1>);
  qelModuleRegistry::install("fx_01", nullptr);
  qelModuleRegistry::loadModuleCoreList(cores);
  EXPECT_EQ(namesOf(cores), (std::vector<std::string>{"vsthost"}));
}

TEST_F(ModuleRegistry, CategoryLookupByExactName) {
  std::vector<MODULE_CORE_INFO> cores;
  appendNamed<1>(cores);  // vsthost, 1
  appendNamed<0>(cores);  // amp_brennixDuskan, 4
  MODULE_CORE_INFO removed;  // a record removed from stock
  removed.category = QEL_CATEGORY_REMOVED;
  removed.available = false;
  cores.push_back(removed);
  struct Row {
    const char* name;
    int32_t category;
    int32_t index;
  };
  const Row rows[] = {
      {"vsthost", 1, 0},          {"amp_brennixDuskan", 4, 1}, {"VSTHOST", -1, -1},
      {"vsthos", -1, -1},         {"vsthost ", -1, -1},        {"utl_splitter_a", -1, -1},
      {"delay", -1, -1},          {"", 9999, 2},               {nullptr, 9999, 2},
  };
  for (const Row& row : rows) {
    const std::string label = row.name != nullptr ? row.name : "(null)";
    EXPECT_EQ(qelModuleRegistry::getModuleCoreCategory(cores, row.name), row.category) << label;
    EXPECT_EQ(qelModuleRegistry::findCoreIndex(cores, row.name), row.index) << label;
  }
  EXPECT_EQ(qelModuleRegistry::getModuleCoreCategory({}, "vsthost"), -1);
}
