#include "modules/stages/qelcDiodeGate.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

qelDiodeGateSettings gateRecord(float noise) {
  qelDiodeGateSettings r{};
  setDefaultDiodeGateSettings(&r);
  r.noiseControl = noise;
  return r;
}

// The first-order section of a third-order low-pass at fc with gain t, as designed at fs.
void expectSection(const qelcDiodeGate<double, 1>::Section& s, double fs, double fc, double t) {
  const double a = std::exp(-6.283 * std::min(fc, 0.49 * fs) / fs);
  EXPECT_NEAR(s.a, a, 1e-7);
  EXPECT_NEAR(s.b0, t * (1.0 - a) / 1.12, 1e-7);
  EXPECT_NEAR(s.b1, 0.12 * s.b0, 1e-8);
}

template <typename T, int P>
T settle(qelcDiodeGate<T, P>& g, T x, int n = 44100) {
  T y = 0;
  for (int i = 0; i < n; ++i) y = g.process(x, x, 0);
  return y;
}

}  // namespace

TEST(DiodeGateRecord, DefaultsKeepReservedBytes) {
  qelDiodeGateSettings r;
  std::memset(&r, 0x41, sizeof r);
  setDefaultDiodeGateSettings(&r);
  const float expected[8] = {1680000.0f, 1000000.0f, 0.0f, 1e-9f, 0.0f, 1000.0f, 10.0f, 0.0f};
  float got[8];
  std::memcpy(got, &r, sizeof got);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(got[k], expected[k]) << k;
  EXPECT_EQ(r.reserved[15], 0x41);
}

TEST(DiodeGate, DiodeCurveIsInterpolatedAndFlatBeyondItsEnds) {
  using G = qelcDiodeGate<float, 0>;
  EXPECT_EQ(G::diodeResistance(0.0), 12000000.0);
  EXPECT_EQ(G::diodeResistance(0.9), 10000.0);
  EXPECT_NEAR(G::diodeResistance(0.25), 575000.0, 1.0);
}

// Noise control 0: the pot shunts everything, every section is the capped corner with
// a gain just under 1; at 10 a quiet signal meets 596 kOhm, a loud one 9.8 kOhm.
TEST(DiodeGate, TableFromTheNetwork) {
  qelcDiodeGate<double, 1> open;
  open.prepare(44100.0f, gateRecord(0.0f));
  for (int i : {0, 250, 499}) {
    const auto& s = open.section(i);
    const double t = s.b0 * 1.12 / (1.0 - s.a);
    EXPECT_GE(t, 0.9985);
    EXPECT_LE(t, 0.99882);
    EXPECT_NEAR(s.a, std::exp(-6.283 * 0.49), 1e-7) << "corner capped at 0.49 fs";
  }
  qelcDiodeGate<double, 1> closed;
  closed.prepare(44100.0f, gateRecord(10.0f));
  const double rsh = 1.0 / (1.0 / 1e6 + 1.0 / 1.68e6);
  const double quiet = 1.0 / (1.0 / 12e6 + 1.0 / rsh);
  const double loud = 1.0 / (1.0 / 1e4 + 1.0 / rsh);
  EXPECT_NEAR(quiet, 596000.0, 500.0);
  EXPECT_NEAR(loud, 9843.0, 5.0);
  expectSection(closed.section(0), 44100.0, 1.0 / (6.283185 * quiet * 1e-9), 1.68e6 / (quiet + 1.68e6));
  expectSection(closed.section(499), 44100.0, 1.0 / (6.283185 * loud * 1e-9), 1.68e6 / (loud + 1.68e6));
  EXPECT_NEAR(1.0 / (6.283185 * quiet * 1e-9), 267.0, 0.5);
  EXPECT_NEAR(1.68e6 / (quiet + 1.68e6), 0.738, 0.001);
  // Out-of-range knobs behave as the ends.
  qelcDiodeGate<double, 1> over, under;
  over.prepare(44100.0f, gateRecord(25.0f));
  under.prepare(44100.0f, gateRecord(-3.0f));
  EXPECT_EQ(over.section(0).b0, closed.section(0).b0);
  EXPECT_EQ(under.section(0).b0, open.section(0).b0);
}

TEST(DiodeGate, QuietSignalsAreDampedLoudOnesPass) {
  qelcDiodeGate<double, 1> g;
  g.prepare(44100.0f, gateRecord(10.0f));
  EXPECT_NEAR(settle(g, 1e-4), 0.738e-4, 0.002e-4);
  EXPECT_NEAR(settle(g, 0.5), 0.5 * 0.9942, 0.0005);
  // After the signal stops, the envelope decays with the release section.
  const double y = settle(g, 1e-4, 441);
  EXPECT_GT(y, 0.738e-4 * 1.1) << "still open 10 ms later";
}

TEST(DiodeGate, DeadDetectorAndDeadLoad) {
  qelDiodeGateSettings r = gateRecord(10.0f);
  r.detectorGain = -FLT_MAX;
  qelcDiodeGate<float, 0> deaf;
  deaf.prepare(44100.0f, r);
  EXPECT_EQ(deaf.detectorScale(), 0.0f);
  EXPECT_NEAR(settle(deaf, 0.5f), 0.5f * 0.738f, 0.001f);
  r = gateRecord(0.0f);
  r.loadTrim = -FLT_MAX;
  qelcDiodeGate<float, 0> dead;
  dead.prepare(44100.0f, r);
  EXPECT_EQ(settle(dead, 0.5f), 0.0f);
}

TEST(DiodeGate, IndexClampsInFloatingPointFirst) {
  using G = qelcDiodeGate<double, 1>;
  EXPECT_EQ(G::index(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(G::index(-5.0), 0);
  EXPECT_EQ(G::index(3.9), 3);
  EXPECT_EQ(G::index(499.5), 499);
  EXPECT_EQ(G::index(1e300), 499);
  EXPECT_EQ(G::index(std::numeric_limits<double>::infinity()), 499);
  G g;
  g.prepare(44100.0f, gateRecord(5.0f));
  // A non-finite side chain never reaches the envelope: the gate goes on working.
  g.process(0.0, std::numeric_limits<double>::quiet_NaN(), 0);
  g.process(0.0, std::numeric_limits<double>::infinity(), 0);
  EXPECT_TRUE(std::isfinite(settle(g, 0.5)));
  EXPECT_TRUE(std::isfinite(g.process(1e30, 1e30, 1)));
}

// The Noise Control re-designs the gate from its own copy of the record at the rate it
// keeps: the same table as a prepare with that value.
TEST(DiodeGate, NoiseControlRedesignsFromTheKeptCopy) {
  qelcDiodeGate<double, 1> g, direct;
  g.prepare(48000.0f, gateRecord(3.0f));
  g.setNoiseControl(7.5f);
  direct.prepare(48000.0f, gateRecord(7.5f));
  EXPECT_EQ(g.settings().noiseControl, 7.5f);
  EXPECT_EQ(g.sampleRate(), 48000.0f);
  for (int i : {0, 100, 300, 499}) {
    EXPECT_EQ(g.section(i).a, direct.section(i).a) << i;
    EXPECT_EQ(g.section(i).b0, direct.section(i).b0) << i;
  }
}

// Before any prepare the copy holds zeros: the gate designs it at its own positive rate
// and stays finite.
TEST(DiodeGate, NoiseControlBeforeThePrepareStaysFinite) {
  qelcDiodeGate<float, 0> g;
  g.setNoiseControl(6.0f);
  EXPECT_EQ(g.sampleRate(), 44100.0f);
  EXPECT_EQ(g.settings().noiseControl, 6.0f);
  for (int i = 0; i < qelcDiodeGate<float, 0>::kSections; ++i) {
    ASSERT_TRUE(std::isfinite(g.section(i).a) && std::isfinite(g.section(i).b0) && std::isfinite(g.section(i).b1)) << i;
  }
  EXPECT_TRUE(std::isfinite(settle(g, 0.5f)));
}
