// The RMS compressor core: construction values and coefficients, the time floors, the
// steady-state gain law, the level reading of mono and stereo, attack against release,
// the reading and the upward-expansion cap.

#include "dsp/compressor/qelCompressorRMS.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A sine of peak amplitude a at 1 kHz through the core for n samples; the last gain.
template <typename T, int P>
T settle(qelCompressorRMS<T, P>& c, double a, int n, bool stereo = false, double rate = 44100.0) {
  T g = T(1);
  for (int i = 0; i < n; ++i) {
    const T x = static_cast<T>(a * std::sin(2.0 * M_PI * 1000.0 * i / rate));
    g = c.computeGain(x, stereo ? T(0) : x);
  }
  return g;
}

double db(double g) { return 20.0 * std::log10(g); }

}  // namespace

TEST(CompressorRms, ConstructionAndCoefficients) {
  qelCompressorRMS<double, 1> c;
  EXPECT_EQ(c.getAttack(), 10.0);
  EXPECT_EQ(c.getRelease(), 100.0);
  EXPECT_EQ(c.getWindow(), 5.0);
  EXPECT_EQ(c.getSampleRate(), 44100.0);
  EXPECT_EQ(c.getThreshold(), 0.0);
  EXPECT_EQ(c.getSlope(), 1.0);
  EXPECT_EQ(c.envelopeDb(), 1e-25);
  EXPECT_EQ(c.meanSquare(), 1e-25);
  EXPECT_DOUBLE_EQ(c.attack().coefficient(), std::exp(-1.0 / 441.0));
  EXPECT_DOUBLE_EQ(c.release().coefficient(), std::exp(-1.0 / 4410.0));
  EXPECT_DOUBLE_EQ(c.window().coefficient(), std::exp(-2.0 / 441.0));
  c.setSampleRate(48000.0);
  for (double t : {10.0, 100.0, 5.0}) {
    const auto& d = t == 10.0 ? c.attack() : (t == 100.0 ? c.release() : c.window());
    EXPECT_DOUBLE_EQ(d.coefficient(), std::exp(-1000.0 / (t * 48000.0))) << t;
  }
  qelCompressorRMS<float, 0> f;
  EXPECT_EQ(f.envelopeDb(), 1e-25f);
  EXPECT_FLOAT_EQ(f.attack().coefficient(), static_cast<float>(std::exp(-1.0 / 441.0)));
}

TEST(CompressorRms, TimeFloors) {
  qelCompressorRMS<double, 1> c;
  const struct {
    double set, got;
  } cases[] = {{0.0, 0.1}, {-5.0, 0.1}, {0.1, 0.1}, {0.2, 0.2}, {NAN, 0.1}};
  for (const auto& k : cases) {
    c.setAttack(k.set);
    c.setRelease(k.set);
    EXPECT_NEAR(c.getAttack(), k.got, 1e-7) << k.set;
    EXPECT_NEAR(c.getRelease(), k.got, 1e-7) << k.set;
  }
  c.setWindow(0.05);
  EXPECT_EQ(c.getWindow(), 0.05) << "the window has no floor";
}

TEST(CompressorRms, SteadyStateLaw) {
  // Threshold -24, ratio 4: a -12 dB sine leaves at -21 dB.
  qelCompressorRMS<double, 1> c;
  c.setThreshold(-24.0);
  c.setSlope(0.25);
  c.resetState();
  const double a = std::pow(10.0, -12.0 / 20.0);
  EXPECT_NEAR(db(settle(c, a, 44100)), -9.0, 0.15);
  // Reading: (r - 1) E, three times the applied reduction.
  EXPECT_NEAR(c.getReductionReading(), 3.0 * c.envelopeDb(), 1e-12);
  EXPECT_NEAR(c.getReductionReading(), 36.0, 0.5);
  // At or below the threshold the gain is exactly 1 once the envelope has settled.
  c.resetState();
  EXPECT_EQ(settle(c, std::pow(10.0, -30.0 / 20.0), 44100), 1.0);
  // Slope 1: gain 1 at any level.
  c.setSlope(1.0);
  EXPECT_EQ(settle(c, 1.0, 4410), 1.0);
  // Silence after a loud passage: back to 1 with the release.
  c.setSlope(0.25);
  settle(c, 1.0, 4410);
  EXPECT_LT(c.computeGain(0.0, 0.0), 0.9);
  EXPECT_NEAR(settle(c, 0.0, 44100), 1.0, 2e-4);
  EXPECT_NEAR(settle(c, 0.0, 4 * 44100), 1.0, 1e-12);
  EXPECT_LT(c.meanSquare(), 1e-20);
}

TEST(CompressorRms, LevelOfMonoAndStereo) {
  // A mono full-scale sine reads 0 dB: threshold -20, slope 0.5 gives -10 dB.
  qelCompressorRMS<double, 1> mono, stereo;
  for (auto* c : {&mono, &stereo}) {
    c->setThreshold(-20.0);
    c->setSlope(0.5);
    c->resetState();
  }
  EXPECT_NEAR(db(settle(mono, 1.0, 44100)), -10.0, 0.1);
  // One channel silent: about 3 dB lower, so 1.5 dB less reduction.
  EXPECT_NEAR(db(settle(stereo, 1.0, 44100, true)), -10.0 + 1.505, 0.1);
}

TEST(CompressorRms, AttackRisesReleaseFalls) {
  qelCompressorRMS<double, 1> c;
  c.setThreshold(-40.0);
  c.setSlope(0.5);
  c.setAttack(1.0);
  c.setRelease(1000.0);
  c.resetState();
  settle(c, 1.0, 441);  // 10 ms at 1 ms attack: the envelope is near 40 dB
  EXPECT_GT(c.envelopeDb(), 36.0);
  settle(c, 0.0, 441);  // 10 ms at 1 s release: it has barely moved
  EXPECT_GT(c.envelopeDb(), 35.0);
}

TEST(CompressorRms, UpwardExpansionIsCapped) {
  // Slope 100 (ratio 0.01) on a loud input: the gain stops at +48 dB, finite in float.
  qelCompressorRMS<float, 0> c;
  c.setThreshold(-48.0f);
  c.setSlope(100.0f);
  c.resetState();
  const float g = settle(c, 1.0, 44100);
  EXPECT_TRUE(std::isfinite(g));
  EXPECT_NEAR(db(g), 48.0, 0.01);
  EXPECT_TRUE(std::isfinite(1.0f * g));
}
