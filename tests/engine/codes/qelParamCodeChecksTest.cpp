// Every name of the parameter codes header is checked by the stock table's source: a
// stock name is one of its rows (or an equaliser band's code), a module's own name
// stands in a static_assert there (holds, lacks or bandHolds), so that a clash with the
// table fails the build. A new name without its check fails here, named.

#include "qelParamCodeChecks.h"
#include "support/qelTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const std::string kCodesHeader = std::string(QEL_SOURCE_DIR) + "/src/engine/qelParamCodes.h";
const std::string kTableSource = std::string(QEL_SOURCE_DIR) + "/src/engine/qelStockParameterTable.cpp";

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(ParamCodeChecks, EveryNameOfTheTreeIsChecked) {
  const std::string header = qelTestReadFile(kCodesHeader);
  const std::string table = qelTestReadFile(kTableSource);
  ASSERT_FALSE(header.empty()) << kCodesHeader;
  ASSERT_FALSE(table.empty()) << kTableSource;
  // The reading itself finds the names: stock rows, band arrays and module's own names.
  const std::vector<std::string> declared = qelDeclaredCodeNames(header);
  EXPECT_GT(declared.size(), 150u);
  for (const char* name : {"kPreampGain", "kAttackSpeedMs", "kEqFrequency", "kEqSecondOrder", "kPanelDebug",
                           "kStringClarity", "kAnalyzerSlow"})
    EXPECT_TRUE(contains(declared, name)) << name;
  for (const std::string& name : qelUncheckedCodeNames(header, table))
    ADD_FAILURE() << "qelParamCode::" << name
                  << " is neither a row of the stock table nor checked by a static_assert in its source";
}

struct CheckCase {
  const char* what;
  std::string table;
  std::vector<std::string> unchecked;
};

TEST(ParamCodeChecks, FindsTheNameWithoutItsCheck) {
  const std::string header =
      "namespace qelParamCode {\n"
      "inline constexpr int32_t kBass = 1;  // \"Bass\"\n"
      "inline constexpr int32_t kEqQ[2] = {13, 17};\n"
      "// inline constexpr int32_t kInAComment = 3;\n"
      "inline constexpr int32_t kOwn = 45;  // a module's own\n"
      "inline constexpr int32_t kAlias = kBass;\n"
      "}\n";
  const char* const rows = "constexpr qelStockParameterRow kRows[] = {\n  {pc::kBass, \"Bass\", nullptr, 0, 10, kF},\n};\n";
  const char* const bands = "constexpr qelEqualiserBandCodes kBands[] = {{\"1st\", {0, 0, pc::kEqQ[0], 0, 0, 0}}};\n";
  const CheckCase cases[] = {
      {"nothing checked", "", {"kBass", "kEqQ", "kOwn", "kAlias"}},
      {"rows only", rows, {"kEqQ", "kOwn", "kAlias"}},
      {"a name used outside the checks counts for nothing",
       "constexpr bool f() { return pc::kOwn == pc::kAlias; }\n// static_assert(lacks(pc::kOwn));\n",
       {"kBass", "kEqQ", "kOwn", "kAlias"}},
      {"everything checked",
       std::string(rows) + bands + "static_assert(lacks(pc::kOwn) &&\n  holds(pc::kAlias, kF));\n", {}},
  };
  for (const CheckCase& c : cases) EXPECT_EQ(qelUncheckedCodeNames(header, c.table), c.unchecked) << c.what;
}

}  // namespace
