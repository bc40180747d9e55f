// Walks every parameter a module type answers: each one can be set, reads back what was
// set and reaches the processing (the output or the module's stored state changes).
// Every registered type is walked, so a new module's table is covered by its
// registration alone.

#include "qelEveryTypeTest.h"
#include "qelModuleSuiteKit.h"
#include "engine/qelParamCodes.h"
#include "engine/qelStockParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

namespace pc = qelParamCode;

constexpr float kRate = 44100.0f;
constexpr int32_t kFrames = 4096;

// Types that answer late or only to loud playing get their own run: long enough for the
// first echoes (the tap delay's at 300 ms and later at the times the walk sets, the
// echo's at 370 ms) and for the tank's first output after its predelay; loud enough to
// cross the limiter's knee at -16 dB.
struct OwnRun {
  const char* type;
  int32_t frames;
  double gain;
};
const OwnRun kOwnRuns[] = {
    {"delay2", 2 * 44100, 1.0}, {"fx_02", 2 * 44100, 1.0}, {"reverb_2", 44100, 1.0}, {"limiter", kFrames, 16.0}};

template <typename T>
qelSuiteSignal<T> walkSignal(const std::string& type, int32_t channels) {
  for (const OwnRun& r : kOwnRuns) {
    if (type != r.type) continue;
    qelSuiteSignal<T> in = qelSuiteDI<T>(channels, r.frames, kRate);
    for (std::vector<T>& channel : in)
      for (T& x : channel) x = static_cast<T>(r.gain * x);
    return in;
  }
  return qelSuiteDI<T>(channels, kFrames, kRate);
}
constexpr int32_t kHighestCode = 2048;  // every module's codes lie below this

// Codes whose effect does not show in a default run's output, and why; the walk checks
// that they reach the state.
struct StateOnlyCode {
  const char* type;
  int32_t code;
};
const StateOnlyCode kStateOnly[] = {
    // Knobs and switches of a channel or voicing the default record does not select.
    {"amp_brennixDuskan", pc::kGain2}, {"amp_brennixDuskan", pc::kFeature2}, {"amp_brennixDuskan", pc::kFeature3},
    {"pre_brennixDuskan", pc::kGain2}, {"pre_brennixDuskan", pc::kFeature1}, {"pre_brennixDuskan", pc::kFeature2},
    {"pre_brennixDuskan", pc::kFeature3},
    {"amp_brennixLorimer", pc::kGain2}, {"pre_brennixLorimer", pc::kGain2},
    {"amp_brennixTarn", pc::kGain2}, {"pre_brennixTarn", pc::kGain2},
    {"amp_brennixFenmore", pc::kTypeB}, {"amp_brennixFenmore", pc::kTypeC},
    {"amp_brennixTarn", pc::kTypeB}, {"amp_brennixTarn", pc::kTypeC}, {"pre_brennixTarn", pc::kTypeB},
    {"pre_brennixTarn", pc::kTypeC},
    // The second drive acts in the other channel only.
    {"amp_brennixLorimer", pc::kPowerDrive2}, {"pre_brennixLorimer", pc::kPowerDrive2},
    {"amp_brennixTarn", pc::kPowerDrive2}, {"pre_brennixTarn", pc::kPowerDrive2},
    // The width sets the second channel apart; the default run has one.
    {"chorus", qelParamCode::kStereoWidth}, {"flanger", qelParamCode::kStereoWidth},
    // The flanger form of its voices leaves the colour filters out; the knob is kept.
    {"flanger", qelParamCode::kFilterColoring},
    // The fourth band's gate closes to 0 dB in the default record: its threshold cannot show.
    {"fx_noisegate", qelParamCode::kThreshold4},
    // The lows voice it colours is silent at its default depth of 0.
    {"fx_volume", qelParamCode::kFilterAmount},
    // The analyzer shows its settings; its output is its input.
    {"utl_fanalyzer", pc::kAnalyzerLinearity}, {"utl_fanalyzer", pc::kAnalyzerMean},
    {"utl_fanalyzer", pc::kAnalyzerDbOffset}, {"utl_fanalyzer", pc::kAnalyzerSlow},
    // A tuner passes its input untouched while nobody reads it: the silence cannot show.
    {"utl_tuner", pc::kTunerSilence}, {"utl_multi_tuner", pc::kTunerSilence},
    // The suite's reference module takes its values into the processing when it is prepared.
    {"suite_fake", pc::kEqFrequency[0]}, {"suite_fake", pc::kOutputLevel},
    // Whether the impulse name is under the impulse folder counts at the next load only.
    {"convolver", qelParamCode::kRelativePath}, {"reverb_3", qelParamCode::kRelativePath},
};

// Codes answered but not kept: one kept for old callers that acts on nothing, and a
// momentary switch (it starts an action and reads back off). Only their answer is checked.
const StateOnlyCode kUnkept[] = {
    {"fx_noisegate", qelParamCode::kGateNothing}, {"fx_noisegate", qelParamCode::kGateLearn},
    // The tap tempo: a press, timed against the one before; it always reads on.
    {"delay2", qelParamCode::kTapTempo},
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

// The parametric equalisers' bands are off in the default record: of a band's codes only
// its enable switch can show in the output.
bool codeOfAnOffBand(const std::string& type, int32_t code) {
  namespace pc = qelParamCode;
  if (type != "fx_01" && type != "eq8") return false;
  for (int k = 0; k < 8; ++k)
    for (int32_t c : {pc::kEqFrequency[k], pc::kEqGain[k], pc::kEqQ[k], pc::kEqType[k], pc::kEqSecondOrder[k]})
      if (c == code) return true;
  return false;
}

bool stateOnly(const std::string& type, int32_t code) {
  return among(kStateOnly, type, code) || codeOfAnOffBand(type, code);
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
  const qelSuiteSignal<T> in = walkSignal<T>(type.sname, base.channels());
  const bool outputMoved = base.run(in, {256}) != moved.run(in, {256});
  const bool stateMoved = moved.module->OnGetPreset() != stateBefore;
  if (stateOnly(type.sname, code)) {
    EXPECT_TRUE(stateMoved) << "code " << code << " does not reach the state";
  } else {
    EXPECT_TRUE(outputMoved) << "code " << code << " does not reach the output";
  }
}

class ParamTableWalk : public qelEveryTypeTest {};

// An exception left behind when a module or its table changes would hide a code that
// no longer reaches anything: each listed code must be one its type still answers.
TEST_P(ParamTableWalk, EveryExceptionNamesACodeTheTypeAnswers) {
  const MODULE_CORE_INFO& type = GetParam();
  const std::vector<int32_t> codes = answeredCodes<float, 0>(type);
  const auto expectAnswered = [&](const auto& list, const char* name) {
    for (const StateOnlyCode& c : list) {
      if (type.sname != std::string(c.type)) continue;
      EXPECT_NE(std::find(codes.begin(), codes.end(), c.code), codes.end()) << name << " lists code " << c.code;
    }
  };
  expectAnswered(kStateOnly, "kStateOnly");
  expectAnswered(kUnkept, "kUnkept");
  expectAnswered(kKeptUnanswered, "kKeptUnanswered");
}

TEST_P(ParamTableWalk, EveryCodeSetsReadsBackAndReachesTheProcessing) {
  const MODULE_CORE_INFO& type = GetParam();
  const std::vector<int32_t> codes = answeredCodes<float, 0>(type);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ((answeredCodes<double, 1>(type)), codes);
  for (int32_t code : codes) {
    expectCodeReachesProcessing<float, 0>(type, code);
    expectCodeReachesProcessing<double, 1>(type, code);
  }
}

TEST(ParamTableWalkLists, EveryExceptionNamesARegisteredType) {
  const auto registered = [](const char* name) {
    for (const MODULE_CORE_INFO& t : qelSuiteModuleTypes())
      if (std::string(t.sname) == name) return true;
    return false;
  };
  const std::span<const StateOnlyCode> lists[] = {kStateOnly, kUnkept, kKeptUnanswered};
  for (const std::span<const StateOnlyCode>& list : lists)
    for (const StateOnlyCode& c : list) EXPECT_TRUE(registered(c.type)) << c.type;
}

INSTANTIATE_TEST_SUITE_P(AllTypes, ParamTableWalk, ::testing::ValuesIn(qelSuiteModuleTypes()), qelSuiteTypeLabel);

}  // namespace
