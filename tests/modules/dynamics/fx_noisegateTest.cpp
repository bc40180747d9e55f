/*
 * Checks a four-band noise gate on its own, without audio hardware: stored block, threshold law,
 * learning, tables built at preparation, audition timer and audible result. The fixture gives each
 * test a new module bound to its own test engine, and the tests reach the module's inner state
 * through accessors such as threshold, envelope and gateStep. Control values go in by parameter
 * code with setFloat, setBool or setInt, or as raw bytes with OnSetPreset. The sample rate is read
 * from the engine, so a test that needs another rate sets it there before prepare.
 */
#include "modules/dynamics/fx_noisegate.h"
#include "engine/qelParamCodes.h"

#include "../pedals/qelPedalTestKit.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

// The engine is declared before the module because members are destroyed in reverse order, so the
// engine the module was built on outlives it. The tests run once for each type listed in
// qelBothPrecisions.
template <typename Prec>
class NoiseGate : public ::testing::Test {
 protected:
  using T = typename Prec::T;
  using Module = fx_noisegate<T, Prec::P>;
  void SetUp() override { module = std::make_unique<Module>(engine); }
  qelTestEngine engine;
  std::unique_ptr<Module> module;
};
TYPED_TEST_SUITE(NoiseGate, qelBothPrecisions);

// The knob covers three decades above the band's floor. With a floor of 0.0001, knob 0 gives
// 0.0001, knob 5 gives 0.00316 and knob 10 gives 0.1.
double knobThreshold(double floor, double knob) { return floor * std::pow(1000.0, knob / 10.0); }

}  // namespace

TYPED_TEST(NoiseGate, NewModuleReadsItsDefaults) {
  auto& m = *this->module;
  EXPECT_STREQ(m.getTypeName(), "fx_noisegate");
  EXPECT_EQ(m.getCategory(), 5);
  EXPECT_EQ(m.getChunkSize(), 176);
  EXPECT_EQ(m.getDefaultChannels(), 1);
  struct Case {
    int32_t code;
    float value;
  };
  for (const Case c : {Case{pc::kGateRange, 10}, Case{pc::kGateFrequency, 3500}, Case{pc::kThreshold1, 2},
                       Case{pc::kThreshold2, 2}, Case{pc::kThreshold3, 2}, Case{pc::kThreshold4, 2},
                       Case{pc::kGateBand2Db, -16}, Case{pc::kGateBand3Db, -16}, Case{pc::kGateBand4Db, 0}}) {
    // Starts at a value that none of the defaults has, so a getter that writes nothing fails the
    // comparison.
    float v = -99;
    EXPECT_EQ(m.getFloat(c.code, &v), 1) << c.code;
    EXPECT_EQ(v, c.value) << c.code;
  }
  bool learn = true;
  EXPECT_EQ(m.getBool(pc::kGateLearn, &learn), 1);
  EXPECT_FALSE(learn);
  EXPECT_EQ(m.settings().fReserved1, 1.0f);
  EXPECT_EQ(m.settings().fDb[0], -16.0f);
  m.prepare();
  // Set to true first, so that the false below proves the getter wrote it, even though its return
  // value of 0 says the code was not handled.
  bool busy = true;
  EXPECT_EQ(m.getBool(pc::kGateBusy, &busy), 0);
  EXPECT_FALSE(busy);

  // The defaults keep bytes 48 to 175.
  std::vector<uint8_t> block = m.OnGetPreset();
  // The marked 128 bytes run from 48 to the block's end at 176. The null preset then brings back
  // the defaults, and because the first 48 bytes held defaults already, the whole block must come
  // back equal.
  std::memset(block.data() + 48, 0x6b, 128);
  m.OnSetPreset(block.data(), 176);
  m.OnSetPreset(nullptr, 0);
  EXPECT_EQ(m.OnGetPreset(), block);
}

TYPED_TEST(NoiseGate, ThresholdLaw) {
  auto& m = *this->module;
  m.prepare();
  // Both knobs stand at 2, a factor of 1000^0.2 = 3.98. The first band's floor of 0.0001 gives
  // 0.000398 and the second band's floor of 0.0003 gives 0.00119.
  EXPECT_NEAR(m.threshold(0), 0.000398, 1e-6);
  EXPECT_NEAR(m.threshold(1), 0.00119, 1e-5);
  struct Case {
    int32_t code;
    float knob;
    double want;
  };
  // The infinity must stay last, because the checks after the loop read what it leaves in the
  // first band. It sounds and reads back as knob 0.5, while the block keeps the infinity itself.
  const Case cases[] = {{pc::kThreshold1, 0, 0.0001},
                        {pc::kThreshold1, 10, 0.1},
                        {pc::kThreshold2, 10, 0.3},
                        {pc::kThreshold4, 10, 0.3},
                        {pc::kThreshold1, 5, knobThreshold(0.0001, 5)},
                        {pc::kThreshold1, 12, 0.1},  // beyond the knob: its top
                        {pc::kThreshold1, std::numeric_limits<float>::infinity(), knobThreshold(0.0001, 0.5)}};
  for (const Case& c : cases) {
    EXPECT_EQ(m.setFloat(c.code, c.knob), 1);
    // Turns the code into a band index, which relies on the four threshold codes being
    // consecutive.
    const int band = c.code - pc::kThreshold1;
    EXPECT_NEAR(m.threshold(band), c.want, 1e-5 * c.want) << c.code << " " << c.knob;
    EXPECT_NEAR(m.thresholdInv(band), 1.0 / c.want, 1e-4 / c.want);
  }
  EXPECT_TRUE(std::isinf(m.settings().fThreshold[0])) << "stored as set";
  float v = 0;
  m.getFloat(pc::kThreshold1, &v);
  EXPECT_EQ(v, 0.5f);
}

TYPED_TEST(NoiseGate, LearnSetsThresholdsFromTheNoise) {
  auto& m = *this->module;
  m.prepare();
  EXPECT_EQ(m.setBool(pc::kGateLearn, true), 1);
  // With no noise measured, the lower three bands land on half the knob position of the top band.
  const float silence[] = {0.25f, 0.25f, 0.25f, 0.5f};
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(m.settings().fThreshold[k], silence[k]) << k;
  EXPECT_NEAR(m.threshold(0), knobThreshold(0.0001, 0.25), 1e-8);
  EXPECT_NEAR(m.threshold(3), knobThreshold(0.0003, 0.5), 1e-8);
  EXPECT_EQ(m.settings().fRange, 10.0f);

  m.setFloat(pc::kGateRange, 3.0f);
  // The top band's threshold is set to 25 times the measured envelope: 0.001 becomes 0.025, which
  // is knob 10 * log10(0.025 / 0.0003) / 3 = 6.40.
  m.envelope(0, 3) = 0.001;
  // Channel 0 is still silent in this band, so the result shows that the louder channel counts.
  // The full 25 times would be knob 7.99 over the floor of 0.0001; this band takes half of it,
  // 4.00, which makes its threshold the geometric mean of the floor and 0.025.
  m.envelope(1, 0) = 0.001;  // channel 1 louder
  m.setBool(pc::kGateLearn, true);
  EXPECT_NEAR(m.settings().fThreshold[3], 6.40, 0.01);
  EXPECT_NEAR(m.threshold(3), 0.025, 1e-6);
  EXPECT_NEAR(m.settings().fThreshold[0], 4.00, 0.01);
  EXPECT_NEAR(m.threshold(0), std::sqrt(0.0001 * 0.025), 1e-6);
  // Learning puts the range back to 10, although it was set to 3 above.
  EXPECT_EQ(m.settings().fRange, 10.0f);

  // The learn switch without the flag does nothing.
  const std::vector<uint8_t> before = m.OnGetPreset();
  EXPECT_EQ(m.setBool(pc::kGateLearn, false), 1);
  EXPECT_EQ(m.setFloat(pc::kGateLearn, 1.0f), 1);
  EXPECT_EQ(m.setInt(pc::kGateLearn, 1), 1);
  EXPECT_EQ(m.setFloat(pc::kGateNothing, 3.0f), 1);
  // The get answers 1 but leaves the variable alone, so the -7 has to survive.
  float v = -7;
  EXPECT_EQ(m.getFloat(pc::kGateNothing, &v), 1);
  EXPECT_EQ(v, -7.0f);
  EXPECT_EQ(m.OnGetPreset(), before);
}

TYPED_TEST(NoiseGate, PreparationAtTheRate) {
  auto& m = *this->module;
  this->engine.sampleRate = 48000.0f;
  // Setting the frequency starts an audition, which the prepare below has to cancel.
  m.setFloat(pc::kGateFrequency, 2000.0f);
  m.prepare();
  EXPECT_EQ(m.busySamples(), -1) << "preparation ends an audition";
  EXPECT_NEAR(m.envelopeCoeff(0), 0.999081, 1e-6);
  EXPECT_NEAR(m.envelopeCoeff(2), 0.999816, 1e-6);
  EXPECT_NEAR(m.bandFilter(0, 3).frequency, 2000.0, 1e-3);
  EXPECT_NEAR(m.bandFilter(1, 3).frequency, 2000.0, 1e-3);
  EXPECT_EQ(m.bandFilter(0, 3).type, 7);
  for (int ch = 0; ch < 2; ++ch)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m.gateGain(ch, k), 1);
  // At 16000 Hz the band's corner no longer fits and is held at 0.49 of the rate, 0.49 * 16000 =
  // 7840.
  this->engine.sampleRate = 16000.0f;
  m.unprepare();
  m.prepare();
  EXPECT_NEAR(m.bandFilter(0, 0).frequency, 7840.0, 1e-2);
}

TYPED_TEST(NoiseGate, RangeCornersAndSteps) {
  using T = typename TestFixture::T;
  using Module = typename TestFixture::Module;
  T lowest, step;
  // The range sets the lowest corner, and 1000 steps lead from there to half the sample rate:
  // (22050 - 1000) / 1000 = 21.05 Hz per step. At range 0 the lowest corner is already 22050, so
  // the step is 0.
  Module::rangeCorners(10, T(44100), &lowest, &step);
  EXPECT_NEAR(lowest, 1000, 1e-3);
  EXPECT_NEAR(step, 21.05, 1e-4);
  Module::rangeCorners(0, T(44100), &lowest, &step);
  EXPECT_NEAR(lowest, 22050, 1e-2);
  EXPECT_NEAR(step, 0, 1e-4);
  struct Case {
    float range;
    double r;
  };
  // The factor r applies to half of the 100000 Hz rate: range 2 gives 0.4 * 50000 = 20000 Hz.
  // Ranges outside 0 to 10 act as the nearer end, and the corner never goes below 1000 Hz, which
  // is why range 14 expects 1000 and not 0.
  for (const Case c : {Case{2, 0.400}, Case{5, 0.095}, Case{-4, 1}, Case{14, 0}}) {
    Module::rangeCorners(c.range, T(100000), &lowest, &step);
    EXPECT_NEAR(std::max(c.r * 50000, 1000.0), lowest, 0.003 * 50000) << c.range;
  }
  // Every step from 980 on holds the low-pass at 0.49 fs.
  auto& m = *this->module;
  m.prepare();
  qelcGenfilter<T, TypeParam::P> capped(4, T(44100));
  capped.setQ(T(0.5));
  capped.setFrequency(T(21609));
  // At the default range, step 979 lies at 1000 + 979 * 21.05 = 21608 Hz, just under the limit of
  // 21609, and step 980 would lie at 21629. So 980 is the first step that is held.
  EXPECT_NE(m.gateStep(979, 0)[0], m.gateStep(980, 0)[0]);
  for (int t : {980, 990, 999}) {
    EXPECT_NEAR(m.gateStep(t, 0)[0], capped.c0, 1e-6 * capped.c0) << t;
    EXPECT_EQ(m.gateStep(t, 0)[0], m.gateStep(999, 0)[0]) << t;
  }
  // The gain is multiplied by 999 and cut down to a whole number: 0.5 gives 499.5 and so 499,
  // 0.9999 gives 998. Only a gain of 1 reaches the last step, and a NaN lands on step 0 instead of
  // an index outside the table.
  EXPECT_EQ(Module::gateStepOf(T(0.5)), 499);
  EXPECT_EQ(Module::gateStepOf(T(0.9999)), 998);
  EXPECT_EQ(Module::gateStepOf(T(1)), 999);
  EXPECT_EQ(Module::gateStepOf(T(0)), 0);
  EXPECT_EQ(Module::gateStepOf(std::numeric_limits<T>::quiet_NaN()), 0);
}

TYPED_TEST(NoiseGate, AuditionAndMeters) {
  using T = typename TestFixture::T;
  auto& m = *this->module;
  m.prepare();
  EXPECT_EQ(m.setFloat(pc::kGateFrequency, 1500.0f), 1);
  // The audition lasts 88200 samples, two seconds at 44100 Hz. The first run stops 128 samples
  // short of that, so the flag must still be set, and the next 128 samples must clear it.
  EXPECT_EQ(m.busySamples(), 88200);
  bool busy = false;
  std::vector<T> in = qelSine<T>(300, 0.3, 88200 - 128);
  qelRunMono(m, in);
  EXPECT_EQ(m.getBool(pc::kGateBusy, &busy), 0);
  EXPECT_TRUE(busy);
  qelRunMono(m, std::vector<T>(128, T(0)));
  m.getBool(pc::kGateBusy, &busy);
  EXPECT_FALSE(busy);
  // The meters: written, reported as not handled.
  float g = -1;
  EXPECT_EQ(m.getFloat(pc::kGateGain1, &g), 0);
  EXPECT_EQ(g, 1.0f);
  EXPECT_EQ(m.setFloat(pc::kGateGain1, 0.5f), 0);
}

// Fault: codes before the first preparation rebuild tables from defined design values.
TYPED_TEST(NoiseGate, CodesBeforePreparationUseDefinedDesignValues) {
  using T = typename TestFixture::T;
  auto& m = *this->module;
  EXPECT_NEAR(m.threshold(0), 0.000398, 1e-6);
  EXPECT_EQ(m.busySamples(), -1);
  // The value -8 also goes to the range, where it lies below the knob and acts as 0. Each set may
  // rebuild gate steps, so the first, middle and last steps are checked for finite coefficients
  // afterwards.
  for (int32_t code : {pc::kGateBand2Db, pc::kGateRange, pc::kGateBand3Db, pc::kGateBand4Db})
    EXPECT_EQ(m.setFloat(code, -8.0f), 1);
  m.setFloat(pc::kGateFrequency, 3000.0f);
  for (int t : {0, 499, 999})
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < 5; ++i) ASSERT_TRUE(std::isfinite(m.gateStep(t, k)[i])) << t << " " << k;
  EXPECT_EQ(m.gateGain(0, 0), T(1));
  EXPECT_EQ(m.envelope(0, 0), T(0));
  EXPECT_NEAR(m.bandFilter(0, 3).frequency, 3000.0, 1e-3);
}

// A guitarist's check: a note passes at its level, the hiss after it is gated down.
TYPED_TEST(NoiseGate, NotePassesAndHissIsGated) {
  using T = typename TestFixture::T;
  auto& m = *this->module;
  // Knob 6 is a factor of 63: the first band's threshold becomes 0.0063. The note's peak of 0.3 is
  // far above it and the hiss's peak of 0.0005 far below.
  m.setFloat(pc::kThreshold1, 6.0f);
  m.setFloat(pc::kThreshold2, 6.0f);
  m.setFloat(pc::kThreshold3, 6.0f);
  m.setFloat(pc::kThreshold4, 6.0f);
  m.prepare();
  std::vector<T> in = qelSine<T>(220, 0.3, 44100);
  uint32_t seed = 7;
  std::vector<T> hiss(88200);
  for (T& h : hiss) {
    // A fixed seed makes the noise the same on each run. The top 24 bits divided by 2^23, less 1,
    // give values from -1 up to just under 1.
    seed = seed * 1664525u + 1013904223u;
    h = static_cast<T>(0.0005 * (static_cast<double>(seed >> 8) / 8388608.0 - 1.0));
  }
  in.insert(in.end(), hiss.begin(), hiss.end());
  const std::vector<T> out = qelRunMono(m, in);
  ASSERT_TRUE(qelAllFinite(out));
  // Only the second half of the one-second note is measured, after the gate has had time to open.
  // The hiss is likewise measured over its last second, once the gate has closed.
  const std::vector<T> noteIn(in.begin() + 22050, in.begin() + 44100), noteOut(out.begin() + 22050, out.begin() + 44100);
  EXPECT_NEAR(qelRms(noteOut) / qelRms(noteIn), 1.0, 0.15);
  const std::vector<T> hissIn(in.end() - 44100, in.end()), hissOut(out.end() - 44100, out.end());
  EXPECT_LT(qelRms(hissOut), 0.5 * qelRms(hissIn));
  EXPECT_LT(m.gateGain(0, 0), T(0.5));
}
