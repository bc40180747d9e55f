// Every registered type hands its table over, and a knob of a code of its own is described
// with the range the module takes: beyond either end it sounds as it does at that end, so a
// control or a host that keeps to the described range reaches every sound the knob has. A
// new type is covered by its registration alone.

#include "qelModuleSuiteKit.h"
#include "engine/qelParamCodes.h"
#include "engine/qelStockParameterTable.h"
#include "framework/qelAppPaths.h"
#include "modules/qelHeldControl.h"
#include "modules/qelModuleParamTables.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kRate = 44100.0f;
constexpr int32_t kFrames = 8192;

// Every registered type; the suite's reference module has no registration to hand a table.
std::vector<std::string> registeredTypes() {
  std::vector<std::string> names;
  for (const MODULE_CORE_INFO& t : qelShippedModuleTypes()) names.push_back(t.sname);
  return names;
}

// Own codes a module refuses beyond their range by a rule of its own, keeping the value it
// had, rather than holding them at the end: the refusal is what is checked for them.
struct RefusedBeyond {
  const char* type;
  int32_t code;
};
const RefusedBeyond kRefusedBeyond[] = {
    // A reference pitch no note table can be built from is refused, as the tuner's own
    // tests check.
    {"utl_tuner", qelParamCode::kTunerReference},
    {"utl_multi_tuner", qelParamCode::kTunerReference},
};

bool refusedBeyond(const std::string& type, int32_t code) {
  for (const RefusedBeyond& r : kRefusedBeyond)
    if (type == r.type && code == r.code) return true;
  return false;
}

// The output of a prepared module after one code was set to value.
template <typename T, int P>
qelSuiteSignal<T> outputWith(const MODULE_CORE_INFO& type, int32_t code, float value) {
  qelSuiteRunner<T, P> r(type, kRate);
  r.module->prepare();
  EXPECT_EQ(r.module->OnSetValue(code, value, 0, false), 1) << type.sname << " code " << code;
  return r.run(qelSuiteDI<T>(r.channels(), kFrames, kRate), {256});
}

class EffectKnobRange : public ::testing::TestWithParam<std::string> {};

TEST_P(EffectKnobRange, TheTypeHandsItsTableOver) {
  ASSERT_NE(qelSuiteTypeNamed(GetParam()), nullptr) << GetParam();
  EXPECT_FALSE(qelParamTableOf(GetParam()).empty()) << GetParam();
}

TEST_P(EffectKnobRange, AnOwnKnobSoundsBeyondItsRangeAsAtItsEnds) {
  const MODULE_CORE_INFO* type = qelSuiteTypeNamed(GetParam());
  ASSERT_NE(type, nullptr) << GetParam();
  for (const qelParamRow& row : qelParamTableOf(type->sname)) {
    if (row.isSwitch || qelStockLookOf(row.code).found) continue;
    const qelParamDescription d = qelDescribeParam(row);
    ASSERT_TRUE(d.described) << type->sname << " code " << row.code;
    const float span = d.fMax - d.fMin;
    if (refusedBeyond(type->sname, row.code)) {
      qelSuiteRunner<float, 0> r(*type, kRate);
      EXPECT_EQ(r.module->OnSetValue(row.code, d.fMax + span, 0, false), 0) << type->sname << " code " << row.code;
      EXPECT_EQ(r.module->OnSetValue(row.code, d.fMin - span, 0, false), 0) << type->sname << " code " << row.code;
      continue;
    }
    EXPECT_EQ((outputWith<float, 0>(*type, row.code, d.fMax)), (outputWith<float, 0>(*type, row.code, d.fMax + span)))
        << type->sname << " code " << row.code << " above " << d.fMax;
    EXPECT_EQ((outputWith<float, 0>(*type, row.code, d.fMin)), (outputWith<float, 0>(*type, row.code, d.fMin - span)))
        << type->sname << " code " << row.code << " below " << d.fMin;
  }
}

std::string typeLabel(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(EveryType, EffectKnobRange, ::testing::ValuesIn(registeredTypes()), typeLabel);

// A stock knob whose stored value a module holds by hand before a loop, a mix or a curve
// could run away: beyond its row's range it sounds, in either engine, as at that end.
struct HeldKnob {
  const char* type;
  int32_t code;
  float beyond, end, inside;
  std::vector<std::pair<int32_t, float>> first;  // set before, so the knob is heard in the render
};

void PrintTo(const HeldKnob& k, std::ostream* os) { *os << k.type << " code " << k.code << " at " << k.beyond; }

// The output of a prepared module after each of sets was set in turn.
template <typename T, int P>
qelSuiteSignal<T> outputAfter(const MODULE_CORE_INFO& type, const std::vector<std::pair<int32_t, float>>& sets) {
  qelSuiteRunner<T, P> r(type, kRate);
  r.module->prepare();
  for (const auto& [code, value] : sets)
    EXPECT_EQ(r.module->OnSetValue(code, value, 0, false), 1) << type.sname << " code " << code;
  return r.run(qelSuiteDI<T>(r.channels(), kFrames, kRate), {256});
}

template <typename T, int P>
void expectHeldAtTheEnd(const MODULE_CORE_INFO& type, const HeldKnob& k) {
  std::vector<std::pair<int32_t, float>> beyond = k.first, end = k.first, inside = k.first;
  beyond.emplace_back(k.code, k.beyond);
  end.emplace_back(k.code, k.end);
  inside.emplace_back(k.code, k.inside);
  const qelSuiteSignal<T> atEnd = outputAfter<T, P>(type, end);
  EXPECT_EQ((outputAfter<T, P>(type, beyond)), atEnd) << "beyond sounds as the end";
  EXPECT_NE((outputAfter<T, P>(type, inside)), atEnd) << "the knob is heard";
}

// The shipped reverbs beside a stand-in program, so the reverb's amount is heard.
class HeldKnobEnds : public ::testing::TestWithParam<HeldKnob> {
 protected:
  void SetUp() override {
    qelResetAppPaths();
    qelSetExecutableDir(QEL_SOURCE_DIR);
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
  }
  void TearDown() override { qelResetAppPaths(); }
  qelTestMessagePresenter boxes;
};

TEST_P(HeldKnobEnds, BeyondTheRowsRangeSoundsAsItsEnd) {
  const HeldKnob& k = GetParam();
  const MODULE_CORE_INFO* type = qelSuiteTypeNamed(k.type);
  ASSERT_NE(type, nullptr) << k.type;
  const qelControlRange r = qelControlRangeOf(qelParamTableOf(k.type), k.code, k.type);
  ASSERT_TRUE(k.end == r.lo || k.end == r.hi) << "the case's end is one of the row's";
  ASSERT_TRUE(k.beyond < r.lo || k.beyond > r.hi);
  {
    SCOPED_TRACE("float");
    expectHeldAtTheEnd<float, 0>(*type, k);
  }
  {
    SCOPED_TRACE("double");
    expectHeldAtTheEnd<double, 1>(*type, k);
  }
}

namespace pc = qelParamCode;
const HeldKnob kHeldKnobs[] = {
    {"fx_02", pc::kEchoFeedback, 25.0f, 10.0f, 5.0f, {{pc::kEchoTime, 20.0f}}},
    {"fx_02", pc::kEchoFeedback, -4.0f, 0.0f, 5.0f, {{pc::kEchoTime, 20.0f}}},
    {"delay2", pc::kFeedback, 40.0f, 10.0f, 5.0f, {{pc::kDelayMs, 20.0f}}},
    {"delay2", pc::kFeedback, -3.0f, 0.0f, 5.0f, {{pc::kDelayMs, 20.0f}}},
    {"reverb_3", pc::kReverbAmount, 1000.0f, 100.0f, 30.0f, {}},
    {"reverb_3", pc::kReverbAmount, -50.0f, 0.0f, 30.0f, {}},
    // Within a sane chain gain the ambience takes what is stored; past it every stage is held.
    {"fx_volume", pc::kDepth, 1e9f, 10.0f, 5.0f, {}},
    {"fx_volume", pc::kDepth2, -1e9f, 0.0f, 5.0f, {}},
    {"fx_volume", pc::kReverbAmount, 1e9f, 100.0f, 50.0f, {}},
    {"fx_volume", pc::kMix, -1e9f, 0.0f, 50.0f, {}},
    {"fx_volume", pc::kMix, 1e9f, 100.0f, 50.0f, {}},
    {"convolver", pc::kStressA, 3e38f, 10.0f, 5.0f, {}},
    {"convolver", pc::kStressA, -3e38f, 0.0f, 5.0f, {}},
    {"convolver", pc::kStressB, 1e30f, 10.0f, 5.0f, {}},
};

std::string heldKnobLabel(const ::testing::TestParamInfo<HeldKnob>& info) {
  return std::string(info.param.type) + "_" + std::to_string(info.param.code) + (info.param.beyond < 0 ? "_below" : "_above");
}

INSTANTIATE_TEST_SUITE_P(Stock, HeldKnobEnds, ::testing::ValuesIn(kHeldKnobs), heldKnobLabel);

}  // namespace
