// The output level of the maker models: exp((level - unity) / 8.656) for every level the
// control can set, the control's end for a stored level beyond it, 0 for the lowest float;
// then the same law heard through every model that has the control.

#include "modules/qelModuleSuiteKit.h"
#include "engine/qelParamCodes.h"
#include "modules/stages/qelOutputLevel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The two helpers, the first in both precisions, with the control's range as a model's
// row describes it.
const qelControlRange kKnob = qelControlRangeOf(qelParamCode::kPowerOutput);
struct Helper {
  const char* name;
  double (*factor)(float level, float unity);
};
const Helper kHelpers[] = {
    {"qelOutputLevelFactor<float>",
     [](float l, float u) { return static_cast<double>(qelOutputLevelFactor<float>(l, kKnob, u)); }},
    {"qelOutputLevelFactor<double>", [](float l, float u) { return qelOutputLevelFactor<double>(l, kKnob, u); }},
    {"qelOutputLevelGain", [](float l, float u) { return qelOutputLevelGain(l, kKnob, u); }},
};

double law(double dB) { return std::exp(dB / 8.656); }

}  // namespace

// Within the knob's -32..32 the law holds; a stored level beyond it (automation, a damaged
// preset) acts as the knob's end, so a model whose unity level lies above 32 dB stays below
// its factor of 1.
TEST(OutputLevel, FollowsTheLawWithinTheKnobAndHoldsItsEnds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float level, unity;
    double expected;
  };
  const Case cases[] = {
      {0, 55, law(-55)},           // the Kesh line, about 0.00174
      {32, 55, law(-23)},          // the knob's top on the Kesh line, about 0.0702
      {55, 55, law(-23)},          // above the knob: its top
      {40, 32, law(0)},            // the Oberlin above the knob: its top, the unity level
      {30, 38, law(-8)},           // the Tarn amplifier
      {-32, 32, law(-64)},         // the knob's bottom
      {-40, 32, law(-64)},         // below the knob: its bottom
      {350, 0, law(32)},           // far out
      {1e10f, 38, law(-6)},        // a damaged preset
      {3.7e19f, 32, law(0)},       // likewise
      {-1e10f, 32, law(-64)},      // far below: the bottom, not silence
      {FLT_MAX, 38, law(-6)},      // the highest float
      {nan, 32, law(-31.5)},       // a stored NaN counts as 0.5 dB
      {inf, 38, law(-37.5)},       // so does an infinity
      {1e-40f, 40, law(-40)},      // a denormal as 0 dB
  };
  for (const Helper& h : kHelpers) {
    for (const Case& c : cases)
      EXPECT_NEAR(h.factor(c.level, c.unity), c.expected, 1e-5 * c.expected) << h.name << " " << c.level << " " << c.unity;
  }
}

TEST(OutputLevel, LowestFloatIsSilence) {
  for (const Helper& h : kHelpers)
    for (float unity : {0.0f, 30.0f, 55.0f}) EXPECT_EQ(h.factor(-FLT_MAX, unity), 0.0) << h.name << " " << unity;
}

// Every model with the output level control, heard: the level is the last factor, so
// two levels 16 dB apart give the same output scaled by exp(16 / 8.656), a level above the
// knob's top sounds as the top, and the lowest float silences the model.
TEST(OutputLevel, EveryModelScalesItsOutputByTheLaw) {
  const char* const models[] = {"amp_brennixDuskan",  "pre_brennixDuskan",   "power_brennixDuskan",
                                "amp_brennixLorimer", "pre_brennixLorimer",  "power_brennixLorimer",
                                "amp_brennixOberlin", "amp_brennixKesh",     "pre_brennixKesh",
                                "amp_brennixTarn",    "pre_brennixTarn",     "power_brennixTarn",
                                "amp_brennixFenmore", "power_01"};
  const float rate = 44100.0f;
  auto render = [rate](const MODULE_CORE_INFO& type, float level) {
    qelSuiteRunner<float, 0> r(type, rate, 1);
    r.module->prepare();
    EXPECT_EQ(r.module->setFloat(qelParamCode::kPowerOutput, level), 1) << type.sname;
    return r.run(qelSuiteDI<float>(1, 4096, rate), {128})[0];
  };
  const double ratio = law(16);
  for (const char* name : models) {
    const MODULE_CORE_INFO* type = nullptr;
    for (const MODULE_CORE_INFO& t : qelSuiteModuleTypes())
      if (std::string(t.sname) == name) type = &t;
    ASSERT_NE(type, nullptr) << name;
    const std::vector<float> low = render(*type, 16.0f), high = render(*type, 32.0f);
    double peak = 0;
    for (size_t i = 0; i < low.size(); ++i) {
      const double expected = ratio * static_cast<double>(low[i]);
      ASSERT_NEAR(high[i], expected, 1e-5 * std::fabs(expected) + 1e-12) << name << " frame " << i;
      peak = std::fmax(peak, std::fabs(expected));
    }
    EXPECT_GT(peak, 1e-6) << name << " plays";
    EXPECT_EQ(render(*type, 3.7e19f), high) << name << " above the knob";
    for (float v : render(*type, -FLT_MAX)) ASSERT_EQ(v, 0.0f) << name;
  }
}
