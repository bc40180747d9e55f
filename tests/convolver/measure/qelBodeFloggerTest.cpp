/*
 * Drives the sweep generator and recorder sample by sample and checks the responses computed from
 * its recordings. Within each sample the reference call comes first, because it writes the
 * excitation that the probe signals are derived from. A cycle is 8192 silent samples and then a
 * sweep of 32768, so 40960 samples give computeBode one complete recording.
 */
#include "convolver/measure/qelBodeFlogger.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Flogger = qelBodeFlogger<double, 1>;

// Runs n samples: reference, then each probe as gain * excitation.
void run(Flogger& f, int n, const std::vector<std::pair<int, double>>& probes, std::vector<double>* excitation = nullptr) {
  for (int i = 0; i < n; ++i) {
    double x = 0.0;
    f.flog(&x, true, -1, "");
    if (excitation) excitation->push_back(x);
    for (const auto& [id, gain] : probes) {
      double y = x * gain;
      f.flog(&y, true, id, "out");
    }
  }
}

TEST(BodeFlogger, ExcitationStartsAfterTheWarmUp) {
  Flogger f;
  std::vector<double> x;
  run(f, 8194, {}, &x);
  for (int i = 0; i < 8192; ++i) ASSERT_EQ(x[i], 0.0) << i;
  EXPECT_EQ(x[8192], 0.0);
  // The sweep begins at sin(0), so the first audible sample is the second one: a phase step of
  // about 1 Hz at 44100, scaled by the starting amplitude 0.001.
  EXPECT_DOUBLE_EQ(x[8193], std::sin(6.283 / 44100.0) * 0.001);
  EXPECT_DOUBLE_EQ(f.incrementRatio, 1.0003052549512015);
}

TEST(BodeFlogger, CycleEndsSnapshotAndLevelControl) {
  Flogger f;
  std::vector<double> x;
  run(f, 40961, {}, &x);
  // The extra sample already belongs to the next warm-up: the position went back to -8192 and then
  // advanced by one.
  EXPECT_EQ(f.probes[0]->position, -8192 + 1);
  EXPECT_EQ(x[40960], 0.0);
  // The level moves halfway to its target after the cycle: (0.001 + 1) / 2 = 0.5005.
  EXPECT_DOUBLE_EQ(f.amplitude, 0.5005);  // reference alone: g = 0, target 1
  EXPECT_NE(f.probes[0]->snapshot.pData[1], 0.0);

  double untouched = 7.0;
  f.flog(&untouched, false, -1, "");
  EXPECT_EQ(untouched, 7.0);
}

TEST(BodeFlogger, ProbeAgainstReference) {
  Flogger f;
  run(f, 40960, {{959, 2.0}, {960, -1.0}});
  EXPECT_EQ(f.probes.size(), 3u);
  EXPECT_EQ(f.probes[1]->name, "out");

  // computeBode takes positions in the probes list, not the ids given to flog. The reference is 0
  // and the others follow in order of first use.
  const qelBodeResult doubled = f.computeBode(1, 0);
  ASSERT_TRUE(doubled.magnitudeDb);
  for (int k : {1, 100, 5000, 16000}) {
    // Decibels are 8.656 * ln(gain) here, so a doubling gives 5.99988 and not 6.0206.
    EXPECT_NEAR(doubled.magnitudeDb[k], 5.99988, 1e-4) << k;
    EXPECT_NEAR(doubled.phase[k], 0.0, 1e-9) << k;
  }
  const qelBodeResult negated = f.computeBode(2, 0);
  EXPECT_NEAR(negated.magnitudeDb[100], 0.0, 1e-5);
  // An inverted signal also reads as phase 0, so the phase does not show polarity.
  EXPECT_NEAR(negated.phase[100], 0.0, 1e-9);

  const qelBodeResult self = f.computeBode(0, 0);
  EXPECT_EQ(self.phase[10], 0.0);

  for (int bad : {3, -1}) {
    const qelBodeResult none = f.computeBode(bad, 0);
    EXPECT_FALSE(none.magnitudeDb);
    EXPECT_FALSE(none.phase);
  }
}

TEST(BodeFlogger, OnePolePathMatchesItsClosedForm) {
  Flogger f;
  const double a = 0.25;
  double y1 = 0.0;
  for (int i = 0; i < 40960; ++i) {
    double x = 0.0;
    f.flog(&x, true, -1, "");
    y1 = a * x + (1.0 - a) * y1;
    double y = y1;
    f.flog(&y, true, 7, nullptr);
  }
  const qelBodeResult r = f.computeBode(1, 0);
  for (int k : {200, 2000, 8000}) {
    const double w = 2.0 * M_PI * k / 32768.0;
    // H = a / (1 - (1 - a) e^-jw)
    const double re = 1.0 - (1.0 - a) * std::cos(w), im = (1.0 - a) * std::sin(w);
    const double db = 8.656 * std::log(a / std::hypot(re, im));
    EXPECT_NEAR(r.magnitudeDb[k], db, 0.1) << k;
    // The real part 1 - 0.75 cos(w) stays positive, so the expected phase lies within a quarter
    // turn and needs no unfolding.
    EXPECT_NEAR(r.phase[k], -std::atan2(im, re), 0.02) << k;
  }
}

}  // namespace
