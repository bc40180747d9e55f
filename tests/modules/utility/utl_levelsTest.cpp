// The level meters: level adjust, meters with their per-block release, the signed input
// peak for the learn function, and the stereo meter's separate adjust and peak.

#include "qelUtilityTestKit.h"

#include "engine/qelParamCodes.h"
#include "modules/utility/utl_levels.h"
#include "modules/utility/utl_stereo_levels.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
namespace pc = qelParamCode;

constexpr float kSilenceDb = -3.4028235e38f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

template <typename X>
class LevelMeter : public ::testing::Test {};
TYPED_TEST_SUITE(LevelMeter, qelUtilityPrecisions);

template <typename X>
using MonoRig = qelUtilityRig<utl_levels, typename X::Type, X::kP>;
template <typename X>
using StereoRig = qelUtilityRig<utl_stereo_levels, typename X::Type, X::kP>;

double dbGain(double dB) { return std::exp(dB / static_cast<double>(8.656f)); }

}  // namespace

TEST(LevelMeterRecord, TypesSizesAndDefaults) {
  qelTestEngine engine;
  utl_levels<float, 0> mono(engine);
  utl_stereo_levels<double, 1> stereo(engine);
  qelExpectToolIdentity(mono, "utl_levels", 68, 2);
  qelExpectToolIdentity(stereo, "utl_stereo_levels", 72, 2);
  EXPECT_EQ(mono.OnGetPreset(), std::vector<uint8_t>(68, 0));
  EXPECT_EQ(stereo.OnGetPreset(), std::vector<uint8_t>(72, 0));
}

// Before the first prepare the meter passes the signal and reads silence; so it does right after.
TYPED_TEST(LevelMeter, ReadingsOfZeroAreTheSilenceValue) {
  using T = typename TypeParam::Type;
  MonoRig<TypeParam> r;
  for (int32_t code : {pc::kLevelMeterLeft, pc::kLevelMeterRight, pc::kLevelPeakLeft})
    EXPECT_EQ(r.read(code), kSilenceDb) << code;
  const std::vector<T> x = {T(0.25), T(-0.5)};
  EXPECT_EQ(r.run1(x), x);
  r.module->prepare();
  for (int32_t code : {pc::kLevelMeterLeft, pc::kLevelMeterRight, pc::kLevelPeakLeft})
    EXPECT_EQ(r.read(code), kSilenceDb) << code;
  // Only negative samples: the peak keeps 0.
  r.run1(qelConstant<T>(64, -0.9));
  EXPECT_EQ(r.read(pc::kLevelPeakLeft), kSilenceDb);
  EXPECT_GT(r.read(pc::kLevelMeterLeft), -1.0f);
}

// The adjust's factor: the stored value as it came, the reading and the gain from its safe
// form; a value beyond the adjust's -32..32 dB acts as the range's end.
TYPED_TEST(LevelMeter, AdjustSetsTheGain) {
  using T = typename TypeParam::Type;
  struct Case {
    float dB;
    float reads;
    double gain;
  };
  const Case cases[] = {
      {kSilenceDb, kSilenceDb, 0.0},
      {0.0f, 0.0f, 1.0},
      {6.0f, 6.0f, dbGain(6.0)},
      {-12.0f, -12.0f, dbGain(-12.0)},
      {kNaN, 0.5f, dbGain(0.5)},
      {kInf, 0.5f, dbGain(0.5)},
      {-kInf, 0.5f, dbGain(0.5)},
      {1e-40f, 0.0f, 1.0},
      {1.0e10f, 1.0e10f, dbGain(32.0)},
      {-1.0e10f, -1.0e10f, dbGain(-32.0)},  // beyond the adjust's range: its end
      {1000.0f, 1000.0f, dbGain(32.0)},
      {-FLT_MAX, -FLT_MAX, 0.0},  // the silence level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dB);
    MonoRig<TypeParam> r;
    r.module->prepare();
    ASSERT_EQ(r.module->setFloat(pc::kLevelAdjust, c.dB), 1);
    float stored;
    std::memcpy(&stored, r.module->OnGetPreset().data(), 4);
    EXPECT_EQ(std::memcmp(&stored, &c.dB, 4), 0);
    EXPECT_EQ(r.read(pc::kLevelAdjust), c.reads);
    EXPECT_NEAR(static_cast<double>(r.module->gain(0)), c.gain, c.gain * 1e-6);
    const std::vector<std::vector<T>> out = r.run({{T(0.5)}, {T(-0.25)}});
    EXPECT_NEAR(static_cast<double>(out[0][0]), 0.5 * c.gain, c.gain * 1e-6);
    EXPECT_NEAR(static_cast<double>(out[1][0]), -0.25 * c.gain, c.gain * 1e-6);
  }
  // The program's decibel: 6 dB is just above twice, -12 dB just below a quarter.
  EXPECT_GT(dbGain(6.0), 2.0);
  EXPECT_LT(dbGain(-12.0), 0.25);
}

// The peak is the input's, before the adjust: full scale reads 0 dB whatever the gain.
TYPED_TEST(LevelMeter, PeakIgnoresTheAdjustAndResets) {
  using T = typename TypeParam::Type;
  for (float dB : {-12.0f, 0.0f, 6.0f, kSilenceDb}) {
    MonoRig<TypeParam> r;
    r.module->prepare();
    r.module->setFloat(pc::kLevelAdjust, dB);
    std::vector<T> x = qelConstant<T>(32, 0.1);
    x[7] = T(1);
    x[9] = T(-2);
    r.run({x, qelConstant<T>(32, 0.5)});
    EXPECT_EQ(r.read(pc::kLevelPeakLeft), 0.0f) << dB;
    EXPECT_EQ(r.module->setBool(pc::kLevelResetPeak, true), 1);
    EXPECT_EQ(r.read(pc::kLevelPeakLeft), kSilenceDb);
  }
}

// Instant attack, then L * 0.9^n after n silent blocks of any length; a mono bus shows
// its level on both meters.
TYPED_TEST(LevelMeter, MetersAttackAtOnceAndReleasePerBlock) {
  using T = typename TypeParam::Type;
  MonoRig<TypeParam> r;
  r.module->prepare();
  r.module->setFloat(pc::kLevelAdjust, -12.0f);
  r.run({qelConstant<T>(100, 0.5), qelConstant<T>(100, -0.25)});
  const double left = 0.5 * dbGain(-12.0), right = 0.25 * dbGain(-12.0);
  EXPECT_NEAR(r.read(pc::kLevelMeterLeft), 8.656 * std::log(left), 1e-4);
  EXPECT_NEAR(r.read(pc::kLevelMeterRight), 8.656 * std::log(right), 1e-4);
  const size_t lengths[] = {1, 700, 64};
  for (int n = 1; n <= 3; ++n) {
    r.run({qelConstant<T>(lengths[n - 1], 0.0), qelConstant<T>(lengths[n - 1], 0.0)});
    EXPECT_NEAR(static_cast<double>(r.module->level(0)), left * std::pow(0.9, n), 1e-6);
    EXPECT_NEAR(static_cast<double>(r.module->level(1)), right * std::pow(0.9, n), 1e-6);
  }
  // A quieter block blends in at a tenth.
  const double l3 = left * std::pow(0.9, 3);
  r.run({qelConstant<T>(10, 0.01 / dbGain(-12.0)), qelConstant<T>(10, 0.0)});
  EXPECT_NEAR(static_cast<double>(r.module->level(0)), 0.1 * 0.01 + 0.9 * l3, 1e-6);
  // Mono: the right meter follows the left.
  r.run1(qelConstant<T>(16, 0.9));
  EXPECT_EQ(r.read(pc::kLevelMeterRight), r.read(pc::kLevelMeterLeft));
  EXPECT_NEAR(r.read(pc::kLevelMeterLeft), 8.656 * std::log(0.9 * dbGain(-12.0)), 1e-4);
}

// Prepare re-applies the stored adjust through the setter: the record then holds its
// safe form, peak and meters start from zero. A reset writes 0 dB but the gain waits for
// the next prepare.
TYPED_TEST(LevelMeter, PrepareAppliesTheRecordAndResetWaitsForIt) {
  using T = typename TypeParam::Type;
  MonoRig<TypeParam> r;
  std::vector<uint8_t> block = r.module->OnGetPreset();
  std::memcpy(block.data(), &kNaN, 4);
  block[67] = 0x5a;
  r.module->OnSetPreset(block.data(), 68);
  r.module->prepare();
  float stored;
  std::memcpy(&stored, r.module->OnGetPreset().data(), 4);
  EXPECT_TRUE(std::isnan(stored)) << "the record keeps what was stored";
  std::memcpy(&stored, &r.module->heldState(), 4);
  EXPECT_EQ(stored, 0.5f);
  EXPECT_EQ(r.module->OnGetPreset()[67], 0x5a);
  r.run1(qelConstant<T>(8, 0.5));
  r.module->setFloat(pc::kLevelAdjust, -12.0f);
  r.module->unprepare();
  r.module->prepare();
  for (int32_t code : {pc::kLevelMeterLeft, pc::kLevelMeterRight, pc::kLevelPeakLeft})
    EXPECT_EQ(r.read(code), kSilenceDb);
  EXPECT_NEAR(static_cast<double>(r.module->gain(0)), dbGain(-12.0), 1e-6);

  r.module->OnSetPreset(nullptr, 0);
  EXPECT_EQ(r.read(pc::kLevelAdjust), 0.0f);
  EXPECT_EQ(r.module->OnGetPreset()[67], 0x5a);
  EXPECT_NEAR(static_cast<double>(r.module->gain(0)), dbGain(-12.0), 1e-6);
  r.module->unprepare();
  r.module->prepare();
  EXPECT_EQ(r.module->gain(0), T(1));
}

TYPED_TEST(LevelMeter, OtherCodesAreRefused) {
  MonoRig<TypeParam> mono;
  StereoRig<TypeParam> stereo;
  // Neighbours of the answered codes, and for the mono meter the right-hand ones.
  for (int32_t code : {pc::kPreampGain, pc::kLevelAdjust - 1, pc::kLevelResetPeak + 1, pc::kLevelAdjustRight + 1,
                       pc::kLevelAdjustRight, pc::kLevelPeakRight}) {
    float v = 7.0f;
    EXPECT_EQ(mono.module->setFloat(code, 3.0f), 0) << code;
    EXPECT_EQ(mono.module->getFloat(code, &v), 0) << code;
    EXPECT_EQ(v, 7.0f);
  }
  for (int32_t code : {pc::kPreampGain, pc::kLevelAdjust - 1, pc::kLevelResetPeak + 1, pc::kLevelPeakRight + 1,
                       pc::kLevelAdjustRight + 1}) {
    float v = 7.0f;
    EXPECT_EQ(stereo.module->setFloat(code, 3.0f), 0) << code;
    EXPECT_EQ(stereo.module->getFloat(code, &v), 0) << code;
    EXPECT_EQ(v, 7.0f);
  }
  EXPECT_EQ(mono.module->OnGetPreset(), std::vector<uint8_t>(68, 0));
  EXPECT_EQ(stereo.module->OnGetPreset(), std::vector<uint8_t>(72, 0));
}

// The stereo meter: each channel has its own adjust and peak; the reset clears both.
TYPED_TEST(LevelMeter, StereoChannelsAdjustAndPeakApart) {
  using T = typename TypeParam::Type;
  StereoRig<TypeParam> r;
  r.module->prepare();
  EXPECT_EQ(r.module->setFloat(pc::kLevelAdjustRight, kSilenceDb), 1);
  EXPECT_EQ(r.read(pc::kLevelAdjustRight), kSilenceDb);
  EXPECT_EQ(r.read(pc::kLevelAdjust), 0.0f);
  const std::vector<std::vector<T>> out = r.run({qelConstant<T>(8, 0.5), qelConstant<T>(8, 0.25)});
  EXPECT_EQ(out[0], qelConstant<T>(8, 0.5));
  EXPECT_EQ(out[1], qelConstant<T>(8, 0.0));
  EXPECT_EQ(r.read(pc::kLevelMeterRight), kSilenceDb);
  EXPECT_NEAR(r.read(pc::kLevelPeakLeft), 8.656 * std::log(0.5), 1e-4);
  EXPECT_NEAR(r.read(pc::kLevelPeakRight), 8.656 * std::log(0.25), 1e-4);

  r.module->setFloat(pc::kLevelAdjust, 6.0f);
  r.module->setFloat(pc::kLevelAdjustRight, -12.0f);
  const std::vector<std::vector<T>> both = r.run({{T(0.5)}, {T(0.5)}});
  EXPECT_NEAR(static_cast<double>(both[0][0]), 0.5 * dbGain(6.0), 1e-6);
  EXPECT_NEAR(static_cast<double>(both[1][0]), 0.5 * dbGain(-12.0), 1e-6);

  EXPECT_EQ(r.module->setBool(pc::kLevelResetPeak, true), 1);
  EXPECT_EQ(r.read(pc::kLevelPeakLeft), kSilenceDb);
  EXPECT_EQ(r.read(pc::kLevelPeakRight), kSilenceDb);

  // A mono bus: the left adjust and peak act, the right peak keeps its value.
  r.run({{T(0.7)}, {T(0.3)}});
  const std::vector<T> mono = r.run1(qelConstant<T>(4, 0.9));
  EXPECT_NEAR(static_cast<double>(mono[0]), 0.9 * dbGain(6.0), 1e-6);
  EXPECT_NEAR(r.read(pc::kLevelPeakLeft), 8.656 * std::log(0.9), 1e-4);
  EXPECT_NEAR(r.read(pc::kLevelPeakRight), 8.656 * std::log(0.3), 1e-4);
  EXPECT_EQ(r.read(pc::kLevelMeterRight), r.read(pc::kLevelMeterLeft));
  // The learn function's use: minus the peak reading brings each channel's peak to 0 dB.
  r.module->setFloat(pc::kLevelAdjust, -r.read(pc::kLevelPeakLeft));
  EXPECT_NEAR(static_cast<double>(r.run1({T(0.9)})[0]), 1.0, 1e-4);
}

// A 68-byte block replaces both adjusts and the first 60 reserved bytes; a reset writes both
// adjusts and keeps the reserved bytes; prepare sanitises both words.
TEST(StereoLevelMeter, ShortBlockResetAndPrepare) {
  qelUtilityRig<utl_stereo_levels, float, 0> r;
  std::vector<uint8_t> full(72, 0xee);
  r.module->OnSetPreset(full.data(), 72);
  std::vector<uint8_t> part(68, 0x11);
  const float adjusts[2] = {kInf, 1e-40f};
  std::memcpy(part.data(), adjusts, 8);
  r.module->OnSetPreset(part.data(), 68);
  std::vector<uint8_t> expected(72, 0xee);
  std::memcpy(expected.data(), part.data(), part.size());
  EXPECT_EQ(r.module->OnGetPreset(), expected);
  r.module->prepare();
  float words[2];
  std::memcpy(words, &r.module->heldState(), 8);
  EXPECT_EQ(words[0], 0.5f);
  EXPECT_EQ(words[1], 0.0f);
  EXPECT_NEAR(r.module->gain(0), dbGain(0.5), 1e-6);
  EXPECT_EQ(r.module->gain(1), 1.0f);
  r.module->OnSetPreset(nullptr, 0);
  std::vector<uint8_t> reset = expected;
  std::memset(reset.data(), 0, 8);
  EXPECT_EQ(r.module->OnGetPreset(), reset);
}
