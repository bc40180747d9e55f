#include "qelEngineTestKit.h"
#include "engine/qelParamCodes.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

namespace pc = qelParamCode;

template <typename Prec>
class EngineLevels : public qelEngineFixture<Prec> {};
TYPED_TEST_SUITE(EngineLevels, qelPrecisions);

struct ReadingCase {
  const char* name;
  double stored;
  float expected;  // dB, or the silence value
  float tolerance;
};

const ReadingCase kOutputReadings[] = {
    {"Unity", 1.0, 0.0f, 0.0f},
    {"Half", 0.5, -5.9999f, 1e-4f},
    {"AboveCeilingReadsAs1000", 5000.0, 59.79f, 1e-2f},
    {"NanReadsAs1000", std::numeric_limits<double>::quiet_NaN(), 59.79f, 1e-2f},
    {"Zero", 0.0, -FLT_MAX, 0.0f},
    {"Negative", -0.5, -FLT_MAX, 0.0f},
};

TYPED_TEST(EngineLevels, OutputReadingClampsWithoutWritingBack) {
  using T = typename TypeParam::type;
  for (const ReadingCase& c : kOutputReadings) {
    this->engine->m_outputMeter = static_cast<T>(c.stored);
    EXPECT_NEAR(this->engine->getOutputLevelDb(), c.expected, c.tolerance) << c.name;
    // The audio thread owns the meter: a reading never stores into it.
    const T after = this->engine->m_outputMeter.load();
    if (std::isnan(c.stored)) {
      EXPECT_TRUE(std::isnan(after)) << c.name;
    } else {
      EXPECT_EQ(after, static_cast<T>(c.stored)) << c.name;
    }
  }
}

TYPED_TEST(EngineLevels, InputAndDacReadingsUseTheSystemDecibel) {
  using T = typename TypeParam::type;
  auto& e = *this->engine;
  EXPECT_EQ(e.getDacLevelDb(), -FLT_MAX);
  EXPECT_EQ(e.getInputLevelDb(), -FLT_MAX);
  EXPECT_EQ(e.getOutputLevelDb(), -FLT_MAX);
  EXPECT_EQ(e.getLimitLamp(), 0.0f);
  e.m_dacLevel = static_cast<T>(0.5);
  e.m_inputMeter = static_cast<T>(2.0);
  EXPECT_NEAR(e.getDacLevelDb(), -5.9999f, 1e-4f);
  EXPECT_NEAR(e.getInputLevelDb(), 5.9999f, 1e-4f);
}

TYPED_TEST(EngineLevels, LimitLampBelowThresholdReadsZero) {
  using T = typename TypeParam::type;
  auto& e = *this->engine;
  e.m_limitLamp = static_cast<T>(1e-21);
  EXPECT_EQ(e.getLimitLamp(), 0.0f);
  e.m_limitLamp = static_cast<T>(-0.5);
  EXPECT_EQ(e.getLimitLamp(), -0.5f);
  e.m_limitLamp = static_cast<T>(1);
  EXPECT_EQ(e.getLimitLamp(), 1.0f);
}

struct LevelCase {
  const char* name;
  int32_t code;
  float dB;
  double gain;
};

const LevelCase kLevels[] = {
    {"InputEPlusOne", pc::kInputLevel, 8.656f, M_E},
    {"InputZero", pc::kInputLevel, 0.0f, 1.0},
    {"OutputSilence", pc::kOutputLevel, -FLT_MAX, 0.0},
    {"OutputMinus32", pc::kOutputLevel, -32.0f, std::exp(-32.0 / static_cast<double>(8.656f))},
};

TYPED_TEST(EngineLevels, SetFloatStoresDecibelAndGain) {
  const double tolerance = TypeParam::precision == 0 ? 1e-6 : 1e-12;
  auto& e = *this->engine;
  for (const LevelCase& c : kLevels) {
    EXPECT_TRUE(e.setFloat(c.code, c.dB)) << c.name;
    const double gain = static_cast<double>(c.code == pc::kInputLevel ? e.m_inputGain : e.m_outputGain);
    EXPECT_NEAR(gain, c.gain, tolerance * std::max(1.0, c.gain)) << c.name;
    float back = 1.0f;
    EXPECT_TRUE(e.getFloat(c.code, &back)) << c.name;
    EXPECT_EQ(back, c.dB) << c.name;
  }
}

TYPED_TEST(EngineLevels, OtherCodesAndTypedSetters) {
  auto& e = *this->engine;
  e.setFloat(pc::kInputLevel, 6.0f);
  e.setFloat(pc::kOutputLevel, -3.0f);
  EXPECT_FALSE(e.setFloat(pc::kMix, 3.0f));
  float x = 7.0f;
  EXPECT_FALSE(e.getFloat(pc::kMix, &x));
  EXPECT_EQ(x, 7.0f);
  bool b = true;
  EXPECT_TRUE(e.getBool(pc::kOutputLevel, &b));
  EXPECT_TRUE(b);  // untouched
  EXPECT_FALSE(e.getBool(pc::kMix, &b));
  // Switch and integer setters reset the level to 0 dB.
  EXPECT_TRUE(e.setBool(pc::kInputLevel, false));
  EXPECT_TRUE(e.setInt(pc::kOutputLevel, 17));
  e.getFloat(pc::kInputLevel, &x);
  EXPECT_EQ(x, 0.0f);
  e.getFloat(pc::kOutputLevel, &x);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(static_cast<double>(e.m_inputGain), 1.0);
}

}  // namespace
