// The RMS compressor module: defaults and codes, the meter code, output level law,
// the worked steady-state value, linked stereo and stored values past the ranges.

#include "modules/dynamics/compressor2.h"

#include "engine/qelParamCodes.h"
#include "modules/modulation/qelModulationTestKit.h"

#include <cfloat>
#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

using Rig = qelModulationRig<compressor2, double, 1>;

// Peak is the amplitude, not the RMS level, so a full sine measures peak / sqrt(2). The phase is
// computed from the index, so no rounding error builds up over long signals.
template <typename T>
std::vector<T> sine(double peak, size_t n, double hz = 1000.0, double rate = 44100.0) {
  std::vector<T> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<T>(peak * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
  return v;
}

double db(double x) { return 20.0 * std::log10(x); }

}  // namespace

TEST(Compressor2, DefaultsAndCodes) {
  Rig r;
  EXPECT_STREQ(r.module->getTypeName(), "compressor2");
  EXPECT_EQ(r.module->getCategory(), 1);
  EXPECT_EQ(r.module->getChunkSize(), 52);
  EXPECT_EQ(r.module->getDefaultChannels(), 1);
  // Each code keeps its value in its own word of the block.
  const struct {
    // The offsets are byte positions in the stored block. Reading the word straight from there,
    // besides the getter, catches two codes that swap places consistently in both set and get.
    int32_t code;
    float preset, set;
    size_t offset;
  } codes[] = {{pc::kAttackMs, 10, 3, 0},
               {pc::kReleaseMs, 100, 250, 4},
               {pc::kThreshold, -24, -30, 8},
               {pc::kCompression, 4, 8, 12},
               {pc::kEffectOutput, 0, 6, 16}};
  for (const auto& c : codes) {
    EXPECT_EQ(r.get(c.code), c.preset) << c.code;
    EXPECT_EQ(r.module->setFloat(c.code, c.set), 1);
    EXPECT_EQ(r.get(c.code), c.set) << c.code;
    const std::vector<uint8_t> block = r.module->OnGetPreset();
    float stored = 0.0f;
    std::memcpy(&stored, block.data() + c.offset, sizeof stored);
    EXPECT_EQ(stored, c.set) << c.code;
  }
  EXPECT_EQ(r.module->core().getAttack(), 3.0);
  EXPECT_EQ(r.module->core().getRelease(), 250.0);
  EXPECT_EQ(r.module->core().getThreshold(), -30.0);
  // The core works with the slope, one over the ratio: a ratio of 8 leaves 1/8 dB of output per dB
  // above the threshold.
  EXPECT_EQ(r.module->core().getSlope(), 1.0 / 8.0);
  // Levels become gains as e^(dB / 8.656), so +6 gives about 2.0.
  EXPECT_NEAR(r.module->outputGain(), std::exp(6.0 / 8.656), 1e-6);
  // The meter: written, not handled; never set.
  float v = 0.0f;
  EXPECT_EQ(r.module->getFloat(pc::kReduction, &v), 0);
  EXPECT_FLOAT_EQ(v, static_cast<float>(r.module->core().getReductionReading()));
  EXPECT_EQ(r.module->setFloat(pc::kReduction, 3.0f), 0);
  for (int32_t code : {pc::kFeature1, pc::kAttack, pc::kSaturation, pc::kPreampGain}) {
    // These codes belong to other modules; the 9 shows that a refused get leaves the caller's
    // variable untouched.
    v = 9.0f;
    EXPECT_EQ(r.module->setFloat(code, 1.0f), 0);
    EXPECT_EQ(r.module->getFloat(code, &v), 0);
    EXPECT_EQ(v, 9.0f);
  }
}

TEST(Compressor2, OutputLevelAndRatioLaws) {
  Rig r;
  // The top is held at 16, a gain of about 6.35, even for 3e38. The bottom is not held at -16:
  // -FLT_MAX gives complete silence. A NaN acts as a level of 0.5.
  const struct {
    float level;
    double gain;
  } levels[] = {{16.0f, std::exp(16.0 / 8.656)}, {-16.0f, std::exp(-16.0 / 8.656)}, {-FLT_MAX, 0.0},
                {3e38f, std::exp(16.0 / 8.656)}, {std::numeric_limits<float>::quiet_NaN(), std::exp(0.5 / 8.656)}};
  for (const auto& l : levels) {
    r.module->setFloat(pc::kEffectOutput, l.level);
    EXPECT_NEAR(r.module->outputGain(), l.gain, 1e-6) << l.level;
  }
  // The slope is one over the ratio, with the ratio held at 0.01 or above. That is why 0 and -3
  // both give 100 instead of an infinite or negative slope.
  const struct {
    float ratio;
    double slope;
  } ratios[] = {{4.0f, 0.25}, {1.0f, 1.0}, {0.0f, 100.0}, {-3.0f, 100.0}, {0.5f, 2.0}};
  for (const auto& k : ratios) {
    r.module->setFloat(pc::kCompression, k.ratio);
    EXPECT_NEAR(r.module->core().getSlope(), k.slope, 1e-5) << k.ratio;
  }
}

TEST(Compressor2, WorkedValues) {
  // Defaults: a -12 dB sine leaves at about -21 dB.
  Rig r;
  r.module->prepare();
  const auto x = sine<double>(std::pow(10.0, -12.0 / 20.0), 44100);
  const auto y = r.play(x);
  // The sine stands 12 dB above the threshold of -24, and a ratio of 4 removes three quarters of
  // that, 9 dB. The first half second is left out so that the envelope has settled.
  EXPECT_NEAR(db(qelWindowRms(y, 22050, 44100) / qelWindowRms(x, 22050, 44100)), -9.0, 0.2);
  // Ratio 1: unchanged at any level.
  Rig flat;
  flat.module->setFloat(pc::kCompression, 1.0f);
  flat.module->prepare();
  const auto loud = sine<double>(1.0, 4000);
  // The comparison is exact, so at ratio 1 and output level 0 the gain must be precisely 1 and not
  // merely close to it.
  EXPECT_EQ(flat.play(loud), loud);
  // Ratio 0 on a loud input: upward expansion stops at +48 dB; the float output stays finite.
  qelModulationRig<compressor2, float, 0> wild;
  // Writing to the state goes past the setters, as a stored preset would. A slope of 100 with the
  // signal 48 dB above the threshold would ask for 48 * 99 = 4752 dB of gain, far more than a
  // float can hold.
  wild.module->state().ratio = 0.0f;
  wild.module->state().threshold = -48.0f;
  wild.module->prepare();
  const auto z = wild.play(sine<float>(1.0, 44100));
  ASSERT_TRUE(qelAllFinite(z));
  EXPECT_NEAR(db(qelWindowRms(z, 22050, 44100) / std::sqrt(0.5)), 48.0, 0.1);
}

TEST(Compressor2, StereoChannelsShareOneGain) {
  Rig r;
  r.module->prepare();
  const auto left = sine<double>(0.8, 20000);
  // At -40 dB this channel lies below the default threshold of -24 and would not be compressed by
  // itself, so the drop measured at the end can only come from the loud left channel.
  const auto right = sine<double>(0.01, 20000, 300.0);
  const auto y = r.play({left, right});
  // The division needs non-zero inputs. The left sine is zero at multiples of 441 samples and the
  // right one at multiples of 147, and none of the indices from 100 in steps of 997 falls on
  // either. Other rates, frequencies or steps need this checked again.
  for (size_t i = 100; i < left.size(); i += 997)
    EXPECT_NEAR(y[0][i] / left[i], y[1][i] / right[i], 1e-9) << i;
  EXPECT_LT(qelWindowRms(y[1], 10000, 20000), 0.8 * qelWindowRms(right, 10000, 20000)) << "the quiet side ducks too";
}

TEST(Compressor2, PrepareAppliesAndResets) {
  Rig r(48000.0f);
  r.module->state().outputLevel = std::numeric_limits<float>::quiet_NaN();
  r.module->state().attack = 0.0f;
  r.module->prepare();
  EXPECT_EQ(r.module->heldState().outputLevel, 0.5f) << "made safe in the block";
  EXPECT_EQ(r.module->core().getAttack(), 1.0) << "an attack of 0 sounds as the knob's bottom";
  // A release of 100 ms is a time constant of 4800 samples at 48000 Hz, hence e^(-1/4800) per
  // sample.
  EXPECT_DOUBLE_EQ(r.module->core().release().coefficient(), std::exp(-1000.0 / (100.0 * 48000.0)));
  r.play(sine<double>(1.0, 4800, 1000.0, 48000.0));
  // Proves that the loud sine has moved the envelope, since otherwise the reset checks below would
  // pass without any reset. The resting value is a tiny positive number, not 0, so its logarithm
  // stays finite.
  EXPECT_GT(r.module->core().envelopeDb(), 1.0);
  r.module->unprepare();
  r.module->prepare();
  EXPECT_EQ(r.module->core().envelopeDb(), 1e-25);
  EXPECT_EQ(r.module->core().meanSquare(), 1e-25);
}
