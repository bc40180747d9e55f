// The output level of the maker models: exp((level - unity) / 8.656) for every level a
// control, automation or preset can set, 0 for the lowest float, and a finite factor for
// absurd stored levels; then the same law heard through every model that has the control.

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

// The two helpers, the first in both precisions.
struct Helper {
  const char* name;
  double (*factor)(float level, float unity);
};
const Helper kHelpers[] = {
    {"qelOutputLevelFactor<float>", [](float l, float u) { return static_cast<double>(qelOutputLevelFactor<float>(l, u)); }},
    {"qelOutputLevelFactor<double>", [](float l, float u) { return qelOutputLevelFactor<double>(l, u); }},
    {"qelOutputLevelGain", [](float l, float u) { return qelOutputLevelGain(l, u); }},
};

double law(double dB) { return std::exp(dB / 8.656); }

}  // namespace

// Levels beyond the knob's -32..32 keep the law: a model whose unity level lies above 32 dB
// reaches its factor of 1, and nothing is held at the knob's ends.
TEST(OutputLevel, FollowsTheLawBeyondTheKnob) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float level, unity;
    double expected;
  };
  const Case cases[] = {
      {55, 55, 1},                 // the Kesh line at its unity level
      {0, 55, law(-55)},           // about 0.00174
      {32, 55, law(-23)},          // the knob's top on the Kesh line, about 0.0702
      {40, 32, law(8)},            // the Oberlin above the knob, about 2.52
      {38, 38, 1},                 // the Tarn amplifier
      {-40, 32, law(-72)},         // below the knob
      {350, 0, law(350)},          // far out, still the law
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
  for (const Helper& h : kHelpers) {
    for (float unity : {0.0f, 30.0f, 55.0f}) EXPECT_EQ(h.factor(-FLT_MAX, unity), 0.0) << h.name << " " << unity;
    EXPECT_EQ(h.factor(-1e10f, 32.0f), 0.0) << h.name;
  }
}

// A stored level no control can set (a damaged preset) gives a finite factor: the gain
// above unity is held at the ceiling, and only there.
TEST(OutputLevel, AbsurdLevelsStayFinite) {
  const double top = law(QEL_OUTPUT_GAIN_CEILING_DB);
  for (const Helper& h : kHelpers) {
    for (float level : {1e10f, FLT_MAX, 500.0f}) {
      const double f = h.factor(level, 38.0f);
      EXPECT_TRUE(std::isfinite(f)) << h.name << " " << level;
      EXPECT_NEAR(f, top, 1e-5 * top) << h.name << " " << level;
      EXPECT_TRUE(std::isfinite(static_cast<float>(f) * 1e20f)) << h.name << " " << level;
    }
    const double below = law(QEL_OUTPUT_GAIN_CEILING_DB - 1.0f);
    EXPECT_NEAR(h.factor(QEL_OUTPUT_GAIN_CEILING_DB + 37.0f, 38.0f), below, 1e-5 * below) << h.name;
  }
}

// Every model with the output level control, heard: the level is the last factor, so
// two levels 16 dB apart, one of them above the knob's top, give the same output scaled
// by exp(16 / 8.656), and the lowest float silences the model.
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
    const std::vector<float> low = render(*type, 24.0f), high = render(*type, 40.0f);
    double peak = 0;
    for (size_t i = 0; i < low.size(); ++i) {
      const double expected = ratio * static_cast<double>(low[i]);
      ASSERT_NEAR(high[i], expected, 1e-5 * std::fabs(expected) + 1e-12) << name << " frame " << i;
      peak = std::fmax(peak, std::fabs(expected));
    }
    EXPECT_GT(peak, 1e-6) << name << " plays";
    for (float v : render(*type, -FLT_MAX)) ASSERT_EQ(v, 0.0f) << name;
  }
}
