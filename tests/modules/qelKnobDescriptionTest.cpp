// Each knob is described once, beside its row: the default the module starts at, and
// for a code the stock table leaves free its range, unit and format. These tests hold
// the descriptions to what the modules do, for every type that hands its table over.

#include "qelModuleSuiteKit.h"
#include "modules/qelModuleParamTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A row the record keeps (its place holds the value) must say what the defaults give it.
bool recordKeeps(const qelParamRow& row) { return row.store != qelParamStore::kByModel; }

class KnobDescription : public ::testing::TestWithParam<MODULE_CORE_INFO> {};

TEST_P(KnobDescription, EveryKeptKnobHasARangeAndADefault) {
  const std::string type = GetParam().sname;
  for (const qelParamRow& row : qelParamTableOf(type)) {
    const qelParamDescription d = qelDescribeParam(row);
    EXPECT_TRUE(d.described) << type << " code " << row.code << ": no range";
    EXPECT_LE(d.fMin, d.fMax) << type << " code " << row.code;
    if (recordKeeps(row)) {
      EXPECT_FALSE(std::isnan(d.fDefault)) << type << " code " << row.code << ": no default";
    }
    if (!std::isnan(d.fDefault) && !row.isSwitch) {
      EXPECT_GE(d.fDefault, d.fMin) << type << " code " << row.code;
      EXPECT_LE(d.fDefault, d.fMax) << type << " code " << row.code;
    }
    // A range of the module's own on a stock code is a choice: it says why.
    if (d.ownRange) {
      EXPECT_NE(row.look.szWhy, nullptr) << type << " code " << row.code;
    }
    if (row.look.szWhy != nullptr) {
      EXPECT_TRUE(d.ownRange) << type << " code " << row.code;
    }
    // A free code brings its unit and format with its range.
    if (!std::isnan(row.look.fMin) && !d.ownRange) {
      EXPECT_NE(row.look.szUnit, nullptr) << type << " code " << row.code;
      EXPECT_NE(row.look.szFormat, nullptr) << type << " code " << row.code;
    }
  }
}

template <typename T, int P>
void expectDefaultsAsDescribed(const MODULE_CORE_INFO& type) {
  qelSuiteRunner<T, P> r(type, 44100.0f);
  ASSERT_EQ(r.module->OnSetPreset(nullptr, 0), 1);
  for (const qelParamRow& row : qelParamTableOf(type.sname)) {
    if (std::isnan(row.look.fDefault)) continue;
    float value = -12345.0f;
    int32_t intValue = -12345;
    bool on = false;
    ASSERT_EQ(r.module->OnGetValue(row.code, &value, &intValue, &on), 1) << type.sname << " code " << row.code;
    if (row.isSwitch)
      EXPECT_EQ(on, row.look.fDefault != 0.0f) << type.sname << " code " << row.code;
    else if (row.store == qelParamStore::kInt)
      EXPECT_EQ(static_cast<float>(intValue), row.look.fDefault) << type.sname << " code " << row.code;
    else
      EXPECT_NEAR(value, row.look.fDefault, 1e-6f * std::fabs(row.look.fDefault) + 1e-9f)
          << type.sname << " code " << row.code;
  }
}

TEST_P(KnobDescription, TheDefaultRecordHoldsTheDescribedDefaults) {
  expectDefaultsAsDescribed<float, 0>(GetParam());
  expectDefaultsAsDescribed<double, 1>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AllTypes, KnobDescription, ::testing::ValuesIn(qelSuiteModuleTypes()), qelSuiteTypeLabel);

}  // namespace
