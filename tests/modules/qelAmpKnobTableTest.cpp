// The amplifiers, preamps and power amps hand over the table of exactly the codes they
// answer: the skin generator and the knob descriptions read it without making a
// module, so a code the module answers outside it, or a row it refuses, would be a
// knob described wrongly.

#include "qelModuleSuiteKit.h"
#include "engine/qelParamCodes.h"
#include "framework/qelModuleCategory.h"
#include "modules/qelModuleParamTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
namespace pc = qelParamCode;

// Every registered amplifier, preamp and power amp: a new model is covered by its
// registration alone.
std::vector<std::string> ampTypes() {
  std::vector<std::string> names;
  for (const MODULE_CORE_INFO& c : qelShippedModuleTypes())
    if (c.category == QEL_CATEGORY_AMPS || c.category == QEL_CATEGORY_PREAMPS || c.category == QEL_CATEGORY_POWERAMPS)
      names.push_back(c.sname);
  return names;
}

template <typename T, int P>
void expectAnswersExactlyTheTable(const MODULE_CORE_INFO& type) {
  qelSuiteRunner<T, P> r(type, 44100.0f);
  const std::span<const qelParamRow> rows = qelParamTableOf(type.sname);
  for (int32_t code = -1; code < 1100; ++code) {
    float value = 0.0f;
    int32_t intValue = 0;
    bool on = false;
    const bool listed = qelFindParam(rows, code) != nullptr;
    EXPECT_EQ(r.module->OnGetValue(code, &value, &intValue, &on), listed ? 1 : 0) << type.sname << " code " << code;
  }
}

class AmpKnobTable : public ::testing::TestWithParam<std::string> {};

TEST_P(AmpKnobTable, TheRegisteredTableIsWhatTheModuleAnswers) {
  const MODULE_CORE_INFO* type = qelSuiteTypeNamed(GetParam());
  ASSERT_NE(type, nullptr) << GetParam();
  ASSERT_FALSE(qelParamTableOf(GetParam()).empty()) << GetParam();
  expectAnswersExactlyTheTable<float, 0>(*type);
  expectAnswersExactlyTheTable<double, 1>(*type);
}

INSTANTIATE_TEST_SUITE_P(Models, AmpKnobTable, ::testing::ValuesIn(ampTypes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The rows a line's models differ in: the preamps without a feedback loop leave its pots
// out, the Duskan power amp takes no reverb amount, the channel selectors and the fat
// switch stand in the tables of the models that answer them.
struct Listed {
  const char* type;
  int32_t code;
  bool listed;
};

TEST(AmpKnobTable, EachModelListsTheCodesItsCircuitHas) {
  const Listed cases[] = {
      {"amp_brennixDuskan", pc::kAmpPresence, true},     {"pre_brennixDuskan", pc::kAmpPresence, false},
      {"pre_brennixDuskan", pc::kAmpResonance, false},   {"pre_brennixDuskan", pc::kReverbAmount, true},
      {"power_brennixDuskan", pc::kReverbAmount, false}, {"power_brennixDuskan", pc::kAmpResonance, true},
      {"amp_brennixTarn", pc::kAmpResonance, true},      {"pre_brennixTarn", pc::kAmpResonance, false},
      {"pre_brennixTarn", pc::kAmpPresence, false},      {"pre_brennixTarn", pc::kTypeA, true},
      {"amp_brennixKesh", pc::kKeshFat, true},           {"pre_brennixKesh", pc::kThreeChannelClean, true},
      {"amp_brennixKesh", pc::kClean, false},            {"amp_brennixOberlin", pc::kThreeChannelDrive, true},
      {"amp_brennixOberlin", pc::kKeshFat, false},       {"power_brennixLorimer", pc::kOutputLevel, false},
  };
  for (const Listed& c : cases)
    EXPECT_EQ(qelFindParam(qelParamTableOf(c.type), c.code) != nullptr, c.listed) << c.type << " code " << c.code;
}

}  // namespace
