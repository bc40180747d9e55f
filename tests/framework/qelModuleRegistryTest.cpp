/*
 * Checks that a module type's index in the loaded list follows from the fixed stock order alone,
 * not from what was installed or when. Tests install registration functions under a type name, let
 * loadModuleCoreList build a vector of records, then compare names, categories, availability and
 * indices. Installed functions are state shared across tests, so the fixture clears it around each
 * one. The lookups work on the vector passed to them, which lets the last test use a hand-built
 * list.
 */
#include "framework/qelModuleRegistry.h"

#include "support/qelTestLogRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr size_t kStockTypes = qelModuleRegistry::kStockTypeCount;

// Registration functions of stand-in records: each appends one record named after
// the type, without factories (the registry never calls them).
const char* g_names[] = {"amp_brennixDuskan", "vsthost", "convolver", "utl_tuner",
                         "local_test_module", "fx_01",   "reverb_3"};
// Parallel to g_names: position N of both arrays describes one type. For stock types the value
// must agree with stockTypes(), because loaded categories are compared with it; appendNamed<0>
// yields amp_brennixDuskan with 4, the id of Amps.
const int32_t g_categories[] = {4, 1, 3, 6, 6, 1, 1};

// With N as a template argument each instantiation is a plain function that can be handed to
// install without captured data. N must stay within 0 to 6, the bounds of both arrays.
template <int N>
void appendNamed(std::vector<MODULE_CORE_INFO>& cores) {
  MODULE_CORE_INFO info;
  info.sname = g_names[N];
  info.category = g_categories[N];
  cores.push_back(info);
}

class ModuleRegistry : public ::testing::Test {
 protected:
  // Clearing first drops anything registered before the test, so the placeholder expectations
  // hold; TearDown keeps this test's functions out of the next.
  void SetUp() override { qelModuleRegistry::clearInstalled(); }
  void TearDown() override { qelModuleRegistry::clearInstalled(); }
};

std::vector<std::string> namesOf(const std::vector<MODULE_CORE_INFO>& cores) {
  std::vector<std::string> names;
  for (const MODULE_CORE_INFO& c : cores) names.push_back(c.sname);
  return names;
}

}  // namespace

// A category's position is not its id: id 5 comes first and id 1 sixth. Button types follow
// neither order.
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

TEST_F(ModuleRegistry, FixedOrderHasEveryStockTypeOnce) {
  const auto& order = qelModuleRegistry::coreOrder();
  ASSERT_EQ(order.size(), kStockTypes);
  ASSERT_EQ(qelModuleRegistry::stockTypes().size(), static_cast<size_t>(qelModuleRegistry::kStockTypeCount));
  // Sampled positions catch a shift: a type inserted at 10 would move convolver from 19 to 20 and
  // break each later sample too.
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

TEST_F(ModuleRegistry, EachTypeKeepsItsFixedIndexWhateverIsInstalled) {
  // Installed out of order, with one type outside the product's list.
  qelModuleRegistry::install("local_test_module", &appendNamed<4>);
  qelModuleRegistry::install("amp_brennixDuskan", &appendNamed<0>);
  qelModuleRegistry::install("utl_tuner", &appendNamed<3>);
  qelModuleRegistry::install("vsthost", &appendNamed<1>);
  qelModuleRegistry::install("fx_01", &appendNamed<5>);
  qelModuleRegistry::install("convolver", &appendNamed<2>);
  std::vector<MODULE_CORE_INFO> cores;
  qelModuleRegistry::loadModuleCoreList(cores);
  const auto& stock = qelModuleRegistry::stockTypes();
  // Five of the six installs fill places the stock list already has; just local_test_module adds
  // an entry, after the stock.
  ASSERT_EQ(cores.size(), kStockTypes + 1);
  std::vector<std::string> expectedNames;
  for (const auto& type : stock) expectedNames.emplace_back(type.name);
  expectedNames.emplace_back("local_test_module");
  EXPECT_EQ(namesOf(cores), expectedNames);
  // Installed records are the registration's own; the others hold the type's place
  // with its category but cannot be created or chosen.
  for (size_t i = 0; i < stock.size(); ++i) {
    const bool installed = stock[i].name == "amp_brennixDuskan" || stock[i].name == "utl_tuner" ||
                           stock[i].name == "vsthost" || stock[i].name == "fx_01" || stock[i].name == "convolver";
    EXPECT_EQ(cores[i].available, installed) << stock[i].name;
    EXPECT_EQ(cores[i].category, stock[i].category) << stock[i].name;
    // appendNamed sets no factories either, so in this test the available flag is what tells an
    // installed record from a placeholder.
    if (!installed) {
      EXPECT_EQ(cores[i].floatFactory, nullptr) << stock[i].name;
      EXPECT_EQ(cores[i].doubleFactory, nullptr) << stock[i].name;
    }
  }
  struct Row {
    const char* name;
    int32_t index;
  };
  // reverb_3 is not installed yet and is still found at 7, so a valid index does not mean the type
  // can be created.
  const Row rows[] = {{"vsthost", 0},    {"fx_01", 2},     {"reverb_3", 7},           {"convolver", 19},
                      {"utl_tuner", 30}, {"amp_brennixDuskan", 42}, {"local_test_module", static_cast<int32_t>(kStockTypes)}};
  for (const Row& row : rows) EXPECT_EQ(qelModuleRegistry::findCoreIndex(cores, row.name), row.index) << row.name;

  // A module arriving later moves no other type.
  qelModuleRegistry::install("reverb_3", &appendNamed<6>);
  // A second vector keeps the earlier load intact for the comparison; filling place 7 changes the
  // record there, not the size or the names.
  std::vector<MODULE_CORE_INFO> more;
  qelModuleRegistry::loadModuleCoreList(more);
  ASSERT_EQ(more.size(), cores.size());
  EXPECT_EQ(namesOf(more), namesOf(cores));
  EXPECT_TRUE(more[7].available);
}

TEST_F(ModuleRegistry, ReinstallReplacesAndNothingInstalledLeavesOnlyPlaceHolders) {
  std::vector<MODULE_CORE_INFO> cores;
  qelModuleRegistry::loadModuleCoreList(cores);
  ASSERT_EQ(cores.size(), kStockTypes);
  for (const MODULE_CORE_INFO& core : cores) EXPECT_FALSE(core.available) << core.sname;
  qelModuleRegistry::install("vsthost", &appendNamed<1>);
  qelModuleRegistry::install("vsthost", &appendNamed<1>);
  // A null name must not count as a type outside the stock list: that would add a record and push
  // the size past the stock count, as a second vsthost entry would.
  qelModuleRegistry::install(nullptr, &appendNamed<1>);
  qelModuleRegistry::install("fx_01", nullptr);
  cores.clear();
  qelModuleRegistry::loadModuleCoreList(cores);
  ASSERT_EQ(cores.size(), kStockTypes);
  EXPECT_EQ(cores[0].sname, "vsthost");
  EXPECT_TRUE(cores[0].available);
  EXPECT_FALSE(cores[2].available);  // fx_01's null function installed nothing
}

TEST_F(ModuleRegistry, RegistrationAppendingOtherThanOneRecordKeepsTheIndices) {
  // The unary plus turns the captureless lambda into a plain function pointer.
  qelModuleRegistry::install("fx_01", +[](std::vector<MODULE_CORE_INFO>&) {});
  qelModuleRegistry::install("fx_gr8", +[](std::vector<MODULE_CORE_INFO>& cores) {
    appendNamed<5>(cores);
    appendNamed<5>(cores);
  });
  qelModuleRegistry::install("amp_brennixDuskan", &appendNamed<0>);
  // Created after the installs, the recorder still catches both errors, so the number of appended
  // records is judged while the list loads.
  qelTestLogRecorder log;
  std::vector<MODULE_CORE_INFO> cores;
  qelModuleRegistry::loadModuleCoreList(cores);
  ASSERT_EQ(cores.size(), kStockTypes);
  // Zero and two records would cancel out for later types, leaving index 42 correct by chance.
  // Places 2 and 3 expose it: if the records were taken as they came, both would be named fx_01
  // and come from the second function.
  EXPECT_EQ(cores[2].sname, "fx_01");
  EXPECT_FALSE(cores[2].available);
  EXPECT_EQ(cores[3].sname, "fx_gr8");
  EXPECT_FALSE(cores[3].available);
  EXPECT_TRUE(cores[42].available);
  EXPECT_TRUE(log.hasMessage("Registration of fx_01 appended 0 module cores instead of one", QEL_LOG_ERROR));
  EXPECT_TRUE(log.hasMessage("Registration of fx_gr8 appended 2 module cores instead of one", QEL_LOG_ERROR));
}

TEST_F(ModuleRegistry, CategoryLookupByExactName) {
  std::vector<MODULE_CORE_INFO> cores;
  appendNamed<1>(cores);  // vsthost, 1
  appendNamed<0>(cores);  // amp_brennixDuskan, 4
  // Its sname stays at the default, and the null lookup below is expected to land on this record
  // at index 2.
  MODULE_CORE_INFO removed;  // a record removed from stock
  removed.category = QEL_CATEGORY_REMOVED;
  removed.available = false;
  cores.push_back(removed);
  struct Row {
    const char* name;
    int32_t category;
    int32_t index;
  };
  // Matching is exact in case and length, and a miss gives -1 from both lookups. The removed
  // record still counts as a match and reports 9999, so callers must tell that value from a real
  // category.
  const Row rows[] = {
      {"vsthost", 1, 0},          {"amp_brennixDuskan", 4, 1}, {"VSTHOST", -1, -1},
      {"vsthos", -1, -1},         {"vsthost ", -1, -1},        {"utl_splitter_a", -1, -1},
      {"delay", -1, -1},          {"", 9999, 2},               {nullptr, 9999, 2},
  };
  for (const Row& row : rows) {
    // Building a std::string from a null pointer is undefined, so the label needs its own text for
    // that row.
    const std::string label = row.name != nullptr ? row.name : "(null)";
    EXPECT_EQ(qelModuleRegistry::getModuleCoreCategory(cores, row.name), row.category) << label;
    EXPECT_EQ(qelModuleRegistry::findCoreIndex(cores, row.name), row.index) << label;
  }
  EXPECT_EQ(qelModuleRegistry::getModuleCoreCategory({}, "vsthost"), -1);
}
