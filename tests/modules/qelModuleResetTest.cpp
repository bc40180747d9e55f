// The module menu's Reset returns every knob a type's table describes to the default the
// row gives it, wherever the user turned it: a field the defaults writer leaves out would
// keep the user's value through Reset while the fresh record (all zero before the writer
// runs) still reads as described. Every registered type is reset, so a new module's
// table is covered by its registration alone.

#include "qelEveryTypeTest.h"
#include "qelModuleSuiteKit.h"
#include "framework/qelAppPaths.h"
#include "framework/qelModuleReset.h"
#include "modules/qelModuleParamTables.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>

namespace {

constexpr float kRate = 44100.0f;

bool described(const qelParamRow& row) { return !std::isnan(row.look.fDefault); }

// A value inside the knob's range other than its default: the far end from it.
float awayFrom(const qelParamRow& row) {
  const qelParamDescription d = qelDescribeParam(row);
  return row.look.fDefault != d.fMax ? d.fMax : d.fMin;
}

// What a knob reads, as a float (a switch as 1 or 0).
float reading(II_miscCoreAccess& module, const qelParamRow& row) {
  if (row.isSwitch) {
    bool on = false;
    module.getBool(row.code, &on);
    return on ? 1.0f : 0.0f;
  }
  if (row.store == qelParamStore::kInt) {
    int32_t v = -12345;
    module.getInt(row.code, &v);
    return static_cast<float>(v);
  }
  float v = -12345.0f;
  module.getFloat(row.code, &v);
  return v;
}

bool atDefault(float read, const qelParamRow& row) {
  if (row.isSwitch) return (read != 0.0f) == (row.look.fDefault != 0.0f);
  return std::fabs(read - row.look.fDefault) <= 1e-6f * std::fabs(row.look.fDefault) + 1e-9f;
}

// Sets a described knob (switch or other) away from its default through the module's
// setters, as the panel does; 0 when the setter refuses the code.
int32_t turnOne(II_miscCoreAccess& module, const qelParamRow& row) {
  if (row.isSwitch) return module.setBool(row.code, row.look.fDefault == 0.0f);
  if (row.store == qelParamStore::kInt) return module.setInt(row.code, static_cast<int32_t>(awayFrom(row)));
  return module.setFloat(row.code, awayFrom(row));
}

// Turns the described switches, or the other knobs, and checks that each took the turn
// (a row the setter refuses, as the graphic equaliser's frequency readings, cannot be turned).
void turn(II_miscCoreAccess& module, std::span<const qelParamRow> rows, bool switches, const std::string& type) {
  for (const qelParamRow& row : rows) {
    if (!described(row) || row.isSwitch != switches) continue;
    const int32_t answered = turnOne(module, row);
    if (answered == 0 && atDefault(reading(module, row), row)) continue;
    EXPECT_FALSE(atDefault(reading(module, row), row)) << type << " code " << row.code << " could not be turned";
  }
}

void expectDescribedDefaults(II_miscCoreAccess& module, std::span<const qelParamRow> rows, bool switches,
                             const std::string& type) {
  for (const qelParamRow& row : rows) {
    if (!described(row) || row.isSwitch != switches) continue;
    const float read = reading(module, row);
    EXPECT_TRUE(atDefault(read, row)) << type << " code " << row.code << " reads " << read
                                      << " after Reset, described default " << row.look.fDefault;
  }
}

// The knobs are turned with the switches at their defaults, then the switches, then the
// knobs again: a knob kept once per channel (the channel a switch selects) is turned in
// every place the switches reach. After Reset the switches and the knobs read their
// described defaults; with the switches turned once more, the knobs of the other places
// read what a fresh module's read with the same switches (a row describes the default of
// the channel the defaults select; another channel's place has the writer's own).
template <typename T, int P>
void expectResetReturnsTheDescribedDefaults(const MODULE_CORE_INFO& type) {
  const std::span<const qelParamRow> rows = qelParamTableOf(type.sname);
  const std::string name = type.sname;
  qelSuiteRunner<T, P> r(type, kRate), fresh(type, kRate);
  r.module->prepare();
  turn(*r.module, rows, false, name);
  turn(*r.module, rows, true, name);
  turn(*r.module, rows, false, name);
  qelResetModule(*r.module);
  expectDescribedDefaults(*r.module, rows, true, name);
  expectDescribedDefaults(*r.module, rows, false, name);
  fresh.module->prepare();
  turn(*r.module, rows, true, name);
  turn(*fresh.module, rows, true, name);
  for (const qelParamRow& row : rows) {
    if (!described(row) || row.isSwitch) continue;
    EXPECT_EQ(reading(*r.module, row), reading(*fresh.module, row))
        << name << " code " << row.code << " after Reset, its switches turned, against a fresh module";
  }
}

class ModuleReset : public qelEveryTypeTest {};

TEST_P(ModuleReset, EveryDescribedKnobReturnsToItsDefault) {
  expectResetReturnsTheDescribedDefaults<float, 0>(GetParam());
  expectResetReturnsTheDescribedDefaults<double, 1>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AllTypes, ModuleReset, ::testing::ValuesIn(qelSuiteModuleTypes()), qelSuiteTypeLabel);

}  // namespace
