// Walks every parameter a module type answers: each one can be set, reads back what was
// set and reaches the processing (the output or the module's stored state changes).
// The types whose parameters are described by one qelParamRow table are walked; the
// rest are listed by name until they join, and every registered type must be in one
// of the two lists, so a new module cannot slip past.

#include "qelModuleSuiteKit.h"
#include "engine/qelParamCodes.h"
#include "engine/qelStockParameterTable.h"
#include "framework/qelAppPaths.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {
namespace pc = qelParamCode;

constexpr float kRate = 44100.0f;
constexpr int32_t kFrames = 4096;
constexpr int32_t kHighestCode = 2048;  // every module's codes lie below this

// Types whose OnSetValue and OnGetValue go through a qelParamRow table.
const char* const kOnTable[] = {
    "amp_brennixDuskan", "power_brennixDuskan", "pre_brennixDuskan",   "amp_brennixLorimer", "power_brennixLorimer",
    "pre_brennixLorimer", "amp_brennixTarn",    "pre_brennixTarn",     "power_brennixTarn",  "amp_brennixFenmore",
    "power_01",           "chorus",             "utl_levels",          "utl_stereo_levels",  "utl_tube",
    "utl_tonestack",      "utl_fanalyzer",      "fx_03",              "fx_volume",
    "flanger",            "wah",                "compressor_tube",
    "fx_noisegate",       "utl_tuner",          "utl_multi_tuner",     "vsthost",
    "suite_fake",
};

// Types still dispatching on bare codes or per-module constants: the gap to close.
const char* const kNotYetOnTable[] = {
    "convolver", "reverb_3", "amp_brennixOberlin", "amp_brennixKesh", "pre_brennixKesh", "ped_screamer",
    "ped_guvnor", "compressor_simple", "limiter",
    "delay2", "fx_01", "eq8", "fx_gr8", "compressor2",
    "stereo_delay", "fx_02", "reverb_2",
};

// Codes whose effect does not show in a default run's output, and why; the walk checks
// that they reach the state.
struct StateOnlyCode {
  const char* type;
  int32_t code;
};
const StateOnlyCode kStateOnly[] = {
    // Knobs and switches of a channel or voicing the default record does not select.
    {"amp_brennixDuskan", 107}, {"amp_brennixDuskan", 20}, {"amp_brennixDuskan", 21},
    {"pre_brennixDuskan", 107}, {"pre_brennixDuskan", 19}, {"pre_brennixDuskan", 20}, {"pre_brennixDuskan", 21},
    {"amp_brennixLorimer", 107}, {"pre_brennixLorimer", 107},
    {"amp_brennixTarn", 107}, {"pre_brennixTarn", 107},
    {"amp_brennixFenmore", 181}, {"amp_brennixFenmore", 182},
    {"amp_brennixTarn", 181}, {"amp_brennixTarn", 182}, {"pre_brennixTarn", 181}, {"pre_brennixTarn", 182},
    // The second drive acts in the other channel only.
    {"amp_brennixLorimer", 250}, {"pre_brennixLorimer", 250}, {"amp_brennixTarn", 250}, {"pre_brennixTarn", 250},
    // The width sets the second channel apart; the default run has one.
    {"chorus", 145}, {"flanger", 145},
    // The flanger form of its voices leaves the colour filters out; the knob is kept.
    {"flanger", 146},
    // The fourth band's gate closes to 0 dB in the default record: its threshold cannot show.
    {"fx_noisegate", 171},
    // The lows voice it colours is silent at its default depth of 0.
    {"fx_volume", 163},
    // The analyzer shows its settings; its output is its input.
    {"utl_fanalyzer", pc::kAnalyzerLinearity}, {"utl_fanalyzer", pc::kAnalyzerMean},
    {"utl_fanalyzer", pc::kAnalyzerDbOffset}, {"utl_fanalyzer", pc::kAnalyzerSlow},
    // A tuner passes its input untouched while nobody reads it: the silence cannot show.
    {"utl_tuner", pc::kTunerSilence}, {"utl_multi_tuner", pc::kTunerSilence},
    // The suite's reference module takes its values into the processing when it is prepared.
    {"suite_fake", pc::kEqFrequency[0]}, {"suite_fake", pc::kOutputLevel},
};

// Codes answered but not kept: one kept for old callers that acts on nothing, and a
// momentary switch (it starts an action and reads back off). Only their answer is checked.
const StateOnlyCode kUnkept[] = {
    {"fx_noisegate", 47}, {"fx_noisegate", 48},
    // The tuner's noise button: accepted, it acts on nothing and reads off.
    {"utl_tuner", pc::kTunerNoise},
};

// Codes whose setter keeps the value but answers 0, as every setter of the type does:
// they are walked as set, not as readings.
const StateOnlyCode kKeptUnanswered[] = {{"vsthost", pc::kInputLevel}, {"vsthost", pc::kOutputLevel}};

template <size_t N>
bool among(const StateOnlyCode (&codes)[N], const std::string& type, int32_t code) {
  for (const StateOnlyCode& c : codes)
    if (type == c.type && code == c.code) return true;
  return false;
}

bool stateOnly(const std::string& type, int32_t code) { return among(kStateOnly, type, code); }

template <size_t N>
bool listed(const char* const (&names)[N], const std::string& name) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

const qelStockParameterRow* stockRow(int32_t code) {
  for (const qelStockParameterRow& r : qelStockParameterRows())
    if (r.code == code) return &r;
  return nullptr;
}

// A value inside the code's stock range that differs from the current one.
float otherValue(int32_t code, float current) {
  const qelStockParameterRow* s = stockRow(code);
  const float lo = s != nullptr ? s->fMin : 0.0f;
  const float hi = s != nullptr ? s->fMax : 1.0f;
  const float a = lo + 0.37f * (hi - lo);
  return std::fabs(a - current) > 1e-3f * (hi - lo) ? a : lo + 0.71f * (hi - lo);
}

struct Answer {
  bool answered = false;
  float value = 0.0f;
  int32_t word = 0;
  bool on = false;
};

template <typename T, int P>
Answer readCode(qelSuiteRunner<T, P>& r, int32_t code) {
  Answer a;
  a.answered = r.module->OnGetValue(code, &a.value, &a.word, &a.on) == 1;
  return a;
}

template <typename T, int P>
std::vector<int32_t> answeredCodes(const MODULE_CORE_INFO& type) {
  qelSuiteRunner<T, P> r(type, kRate);
  std::vector<int32_t> codes;
  for (int32_t code = 0; code < kHighestCode; ++code)
    if (readCode(r, code).answered) codes.push_back(code);
  return codes;
}

// The stock kind of a code, or 0 for a module's own code.
int32_t stockKind(int32_t code) {
  const qelStockParameterRow* s = stockRow(code);
  return s != nullptr ? s->iKind : 0;
}

// Sets one code on a prepared module and checks the read-back and its effect against an
// untouched twin fed the same signal. A code the module answers but refuses to set is a
// reading (a meter's level): setting it must change nothing.
template <typename T, int P>
void expectCodeReachesProcessing(const MODULE_CORE_INFO& type, int32_t code) {
  qelSuiteRunner<T, P> base(type, kRate), moved(type, kRate);
  base.module->prepare();
  moved.module->prepare();
  const Answer before = readCode(moved, code);
  const std::vector<uint8_t> stateBefore = moved.module->OnGetPreset();
  const float target = otherValue(code, before.value);
  // Every argument differs from what the code reads now: a float, an int or a switch.
  if (moved.module->OnSetValue(code, target, before.word + 1, !before.on) != 1 &&
      !among(kKeptUnanswered, type.sname, code)) {
    EXPECT_EQ(moved.module->OnGetPreset(), stateBefore) << "reading " << code << " changed the state";
    return;
  }
  const Answer after = readCode(moved, code);
  ASSERT_TRUE(after.answered) << "code " << code;
  if (among(kUnkept, type.sname, code)) return;
  const bool flipped = after.on == !before.on;
  const bool valueHeld = std::fabs(after.value - target) <= 1e-4f * std::fmax(1.0f, std::fabs(target));
  const bool wordHeld = after.word == before.word + 1;
  switch (stockKind(code)) {
    case qelStockParameter::kKindSwitch: EXPECT_TRUE(flipped) << "switch " << code; break;
    case qelStockParameter::kKindFloat: EXPECT_TRUE(valueHeld) << "code " << code << " reads " << after.value; break;
    default: EXPECT_TRUE(flipped || valueHeld || wordHeld) << "code " << code << " reads " << after.value; break;
  }
  const qelSuiteSignal<T> in = qelSuiteDI<T>(base.channels(), kFrames, kRate);
  const bool outputMoved = base.run(in, {256}) != moved.run(in, {256});
  const bool stateMoved = moved.module->OnGetPreset() != stateBefore;
  if (stateOnly(type.sname, code)) {
    EXPECT_TRUE(stateMoved) << "code " << code << " does not reach the state";
  } else {
    EXPECT_TRUE(outputMoved) << "code " << code << " does not reach the output";
  }
}

class ParamTableWalk : public ::testing::TestWithParam<MODULE_CORE_INFO> {
 protected:
  void SetUp() override {
    qelSetInstallationDir(QEL_SOURCE_DIR);
    qelSetDataDir("data");
  }
  void TearDown() override { qelResetAppPaths(); }
  qelTestMessagePresenter boxes;
};

TEST_P(ParamTableWalk, EveryTypeIsOnATableOrListedAsNotYet) {
  const std::string name = GetParam().sname;
  EXPECT_NE(listed(kOnTable, name), listed(kNotYetOnTable, name)) << name << " must be in exactly one list";
}

TEST_P(ParamTableWalk, EveryCodeSetsReadsBackAndReachesTheProcessing) {
  const MODULE_CORE_INFO& type = GetParam();
  if (!listed(kOnTable, type.sname)) GTEST_SKIP() << "not yet on a parameter table";
  const std::vector<int32_t> codes = answeredCodes<float, 0>(type);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ((answeredCodes<double, 1>(type)), codes);
  for (int32_t code : codes) {
    expectCodeReachesProcessing<float, 0>(type, code);
    expectCodeReachesProcessing<double, 1>(type, code);
  }
}

std::string typeLabel(const ::testing::TestParamInfo<MODULE_CORE_INFO>& info) { return info.param.sname; }

INSTANTIATE_TEST_SUITE_P(AllTypes, ParamTableWalk, ::testing::ValuesIn(qelSuiteModuleTypes()), typeLabel);

}  // namespace
