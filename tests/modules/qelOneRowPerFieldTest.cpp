// A field has one row per form, whichever codes reach it: a second code of the same field
// in the same form (an older code of the knob, the panel's code beside the module's own)
// is the row's second code (.alsoAnswers), so the field has one default and the second
// code sets, reads and holds through the row. Every registered type is checked, so a
// second row added beside a first fails here by its registration alone.

#include "qelEveryTypeTest.h"
#include "qelModuleSuiteKit.h"
#include "framework/qelAppPaths.h"
#include "modules/qelModuleParamTables.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

// Two rows keep one field in one form: the same places, kept alike. Rows kept by the
// model's own rule are one form when they also run the same action from the same start
// (rows without a start, as the plug-in host's buttons, keep no field).
bool oneForm(const qelParamRow& a, const qelParamRow& b) {
  if (a.offset[0] != b.offset[0] || a.offset[1] != b.offset[1] || a.store != b.store || a.isSwitch != b.isSwitch)
    return false;
  if (a.store != qelParamStore::kByModel) return true;
  return a.action == b.action && !std::isnan(a.look.fDefault) && a.look.fDefault == b.look.fDefault;
}

// The codes a row answers.
std::vector<int32_t> codesOf(const qelParamRow& row) {
  std::vector<int32_t> codes{row.code};
  if (row.secondCode != kQelNoSecondCode) codes.push_back(row.secondCode);
  return codes;
}

class OneRowPerField : public qelEveryTypeTest {};

TEST_P(OneRowPerField, EachFieldHasOneRowInEachFormAndEachCodeOneRow) {
  const std::string type = GetParam().sname;
  const std::span<const qelParamRow> rows = qelParamTableOf(type);
  for (const qelParamRow& a : rows)
    for (const qelParamRow& b : rows) {
      if (&a == &b) continue;
      EXPECT_FALSE(oneForm(a, b)) << type << ": codes " << a.code << " and " << b.code
                                  << " keep one field in one form (give the first .alsoAnswers(second))";
      for (const int32_t code : codesOf(a))
        EXPECT_FALSE(b.answers(code)) << type << ": code " << code << " is answered by two rows";
    }
  for (const qelParamRow& row : rows) {
    EXPECT_NE(row.secondCode, row.code) << type;
    // A second code is described as its row: where the stock table describes it, its range is the row's.
    if (row.secondCode == kQelNoSecondCode) continue;
    const qelParamDescription stock = qelDescribeStockCode(row.secondCode);
    const qelParamDescription d = qelDescribeParam(row);
    if (stock.described) {
      EXPECT_EQ(stock.fMin, d.fMin) << type << " code " << row.secondCode;
      EXPECT_EQ(stock.fMax, d.fMax) << type << " code " << row.secondCode;
    }
  }
}

// What a code reads, as a float (a switch as 1 or 0, an int word as its value).
float reading(II_miscCoreAccess& module, const qelParamRow& row, int32_t code) {
  if (row.isSwitch) {
    bool on = false;
    EXPECT_EQ(module.getBool(code, &on), 1) << code;
    return on ? 1.0f : 0.0f;
  }
  if (row.store == qelParamStore::kInt) {
    int32_t v = -12345;
    EXPECT_EQ(module.getInt(code, &v), 1) << code;
    return static_cast<float>(v);
  }
  float v = -12345.0f;
  EXPECT_EQ(module.getFloat(code, &v), 1) << code;
  return v;
}

// A value inside the knob's range other than its default.
float awayFrom(const qelParamRow& row) {
  const qelParamDescription d = qelDescribeParam(row);
  if (row.isSwitch) return row.look.fDefault == 0.0f ? 1.0f : 0.0f;
  return std::isnan(d.fMax) || row.look.fDefault == d.fMax ? d.fMin : d.fMax;
}

int32_t set(II_miscCoreAccess& module, const qelParamRow& row, int32_t code, float value) {
  if (row.isSwitch) return module.setBool(code, value != 0.0f);
  if (row.store == qelParamStore::kInt) return module.setInt(code, static_cast<int32_t>(value));
  return module.setFloat(code, value);
}

// The second code reads what the first reads, and a set through it leaves the record and
// every reading as a set of the first code does.
template <typename T, int P>
void expectTheSecondCodeAnswersAsTheFirst(const MODULE_CORE_INFO& type) {
  for (const qelParamRow& row : qelParamTableOf(type.sname)) {
    if (row.secondCode == kQelNoSecondCode) continue;
    qelSuiteRunner<T, P> first(type, 44100.0f), second(type, 44100.0f);
    first.module->prepare();
    second.module->prepare();
    EXPECT_EQ(reading(*second.module, row, row.secondCode), reading(*first.module, row, row.code))
        << type.sname << " code " << row.secondCode;
    const float v = awayFrom(row);
    EXPECT_EQ(set(*first.module, row, row.code, v), 1) << type.sname << " code " << row.code;
    EXPECT_EQ(set(*second.module, row, row.secondCode, v), 1) << type.sname << " code " << row.secondCode;
    EXPECT_EQ(first.module->getPreset(11), second.module->getPreset(11)) << type.sname << " code " << row.secondCode;
    EXPECT_EQ(reading(*second.module, row, row.code), reading(*first.module, row, row.secondCode))
        << type.sname << " code " << row.secondCode;
  }
}

TEST_P(OneRowPerField, ASecondCodeSetsAndReadsAsItsRowsCode) {
  expectTheSecondCodeAnswersAsTheFirst<float, 0>(GetParam());
  expectTheSecondCodeAnswersAsTheFirst<double, 1>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AllTypes, OneRowPerField, ::testing::ValuesIn(qelSuiteModuleTypes()), qelSuiteTypeLabel);

}  // namespace
