/*
 * Checks the curve comparison and the generated filter code against small synthetic inputs. The
 * comparison tests fill a Fixture with probe curves and call update, which clamps the selections
 * in the settings and fills the work buffers. Its result is asserted before any bin is read. The
 * filter code tests turn the same settings type into setup calls and arrays and compare the text
 * exactly.
 */
#include "convolver/measure/qelBodeComparison.h"
#include "convolver/measure/qelFilterCode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The sine's phase grows with the square of the index, so its frequency rises steadily and a long
// curve puts energy into the whole spectrum, where a plain tone would leave most bins nearly
// empty. The frequency reaches half the sampling rate near sample 1571 (0.002 * 1571 is about pi).
std::unique_ptr<qelBodeCurve> curve(int n, double gain, int delay = 0) {
  auto c = std::make_unique<qelBodeCurve>();
  c->samples.allocate(n);
  c->count = n;
  for (int i = 0; i < n; ++i) c->samples.pData[i] = i >= delay ? gain * std::sin(0.001 * (i - delay) * (i - delay)) : 0.0;
  return c;
}

struct Fixture {
  qelBodePresenterSettings s;
  std::vector<std::unique_ptr<qelBodeCurve>> probes;
  std::vector<std::unique_ptr<qelSpiceCurve>> spice;
  qelBodeComparison c;
};

TEST(BodeComparison, IdenticalCurvesGiveZero) {
  Fixture f;
  f.probes.push_back(curve(4096, 1.0));
  f.probes.push_back(curve(4096, 1.0));
  f.s.probe1Selection = 1;
  ASSERT_TRUE(f.c.update(f.s, {false, false, false}, 4096, 44100.0f, f.probes, f.spice));
  EXPECT_EQ(f.c.bins, 2048);
  for (int k : {0, 1, 500, 2047}) {
    EXPECT_NEAR(f.c.workBuffers[0][k], 0.0, 1e-5) << k;
    EXPECT_EQ(f.c.workBuffers[1][k], 0.0) << k;
  }
  EXPECT_EQ(f.c.imported, qelBodeComparison::ImportedSlot::kEmpty);
}

TEST(BodeComparison, RefusesWithoutCurvesClampsStaleSelectionsAndUsesTheShortestCurve) {
  Fixture f;
  EXPECT_FALSE(f.c.update(f.s, {false, false, false}, 32768, 44100.0f, f.probes, f.spice));

  f.probes.push_back(curve(1000, 1.0));
  f.probes.push_back(curve(4096, 2.0));
  // Both selections are out of range for two probes: 7 becomes 1, the last index, and -3 becomes
  // 0. update writes the clamped values back into the settings it is given.
  f.s.referenceSelection = 7;
  f.s.probe1Selection = -3;
  ASSERT_TRUE(f.c.update(f.s, {false, false, false}, 32768, 44100.0f, f.probes, f.spice));
  EXPECT_EQ(f.s.referenceSelection, 1);
  EXPECT_EQ(f.s.probe1Selection, 0);
  EXPECT_EQ(f.c.bins, 256);  // 1000 samples, cut to 512

  // The shortest curve decides, so ten samples here make update refuse although the other curve
  // still has 4096.
  f.probes[0]->count = 10;
  EXPECT_FALSE(f.c.update(f.s, {false, false, false}, 32768, 44100.0f, f.probes, f.spice));
}

TEST(BodeComparison, ErrorMeanIsZeroWithoutWeightedBins) {
  Fixture f;
  // With one probe, clamping can only leave index 0, so the curve is compared with itself.
  f.probes.push_back(curve(64, 1.0));
  f.s.displayMode = 1;
  // 64 samples at 100 Hz: bins every 1.5625 Hz, none between 30 Hz and 12 kHz.
  ASSERT_TRUE(f.c.update(f.s, {false, false, false}, 64, 100.0f, f.probes, f.spice));
  EXPECT_EQ(f.c.workBuffers[7][0], 0.0);
  // A zero error still gets 1.5 on either side, so the range never collapses to nothing here.
  EXPECT_EQ(f.c.errorFrom, -1.5);
  EXPECT_EQ(f.c.errorTo, 1.5);
}

TEST(BodeComparison, SmoothingWindowAndResampling) {
  std::vector<double> v(300);
  for (int i = 0; i < 300; ++i) v[i] = i;
  // On a ramp the mean of a window is the middle of its end bins, so each result reveals its
  // window: (0 + 4) / 2 = 2 and (75 + 124) / 2 = 99.5.
  qelBodeComparison::smooth(v);
  EXPECT_DOUBLE_EQ(v[0], 2.0);      // bins 0..4
  EXPECT_DOUBLE_EQ(v[100], 99.5);   // bins 75..124

  qelSpiceCurve c;
  c.count = 2;
  c.frequencies.pData[0] = 100.0;
  c.magnitudesDb.pData[0] = -3.0;
  c.frequencies.pData[1] = 50.0;  // file order, never sorted
  c.magnitudesDb.pData[1] = -6.0;
  std::vector<double> out(4);
  // The bins lie at 0, 40, 80 and 120 Hz. Each takes the first point in file order that is not
  // below it: 100 Hz for the first three, none for 120, which gives 0. Sorting the points would
  // turn the first two bins into -6.
  qelBodeComparison::resample(c, 40.0, out);
  EXPECT_EQ(out, (std::vector<double>{-3.0, -3.0, -3.0, 0.0}));
}

TEST(BodeComparison, TotalGainShiftsFilterOnesResponse) {
  Fixture f;
  f.probes.push_back(curve(1024, 1.0));
  f.s.displayMode = 2;
  f.s.coarseGain = -6.0f;
  ASSERT_TRUE(f.c.update(f.s, {false, false, false}, 1024, 44100.0f, f.probes, f.spice));
  EXPECT_NEAR(f.c.workBuffers[9][10], -6.0, 1e-4);
  EXPECT_NEAR(f.c.workBuffers[10][10], 0.0, 1e-6);
  EXPECT_EQ(qelBodeComparison::totalGainText(f.s), "Total gain: -6.000dB");
}

TEST(FilterCode, OneShotText) {
  qelBodePresenterSettings s;
  s.filter1Type = 1;
  s.filter1Frequency = 1000;
  EXPECT_EQ(qelFilterCode::oneShot(s), "FILTER1.setupLP(getSampleRate(), 1000.0);\nFILTER1.setGainDB(0.000);\n");
  s.filter1Type = 4;
  s.filter1Frequency = 3000;
  // Coarse and fine gain are summed into one argument, 2.0 + 0.5 = 2.500, while the total gain
  // goes into its own call.
  s.filter1CoarseDb = 2.0f;
  s.filter1FineDb = 0.5f;
  s.coarseGain = -1.0f;
  EXPECT_EQ(qelFilterCode::oneShot(s), "FILTER1.setupHSm(getSampleRate(), 3000.0, 2.500);\nFILTER1.setGainDB(-1.000);\n");
  EXPECT_EQ(qelFilterCode::oneShot(qelBodePresenterSettings{}), "");
}

TEST(FilterCode, ArraysFollowTheFirstEntry) {
  qelBodePresenterSettings s;
  s.filter1Type = 1;
  s.filter1Frequency = 1000;
  std::vector<qelFilterArrayEntry> entries = {qelFilterCode::entry("0.25", s)};
  // An entry keeps the settings of the moment it was made, so this change reaches the second entry
  // but not the first.
  s.filter1Frequency = 2000;
  entries.push_back(qelFilterCode::entry("0.75", s));
  EXPECT_EQ(qelFilterCode::formatArray(entries, "freq1", qelFilterCode::Field::kFrequency, 1),
            "static iARRAY freq1[] = { {0.250, 1000.000}, {0.750, 2000.000} };\n");

  std::vector<qelFilterArrayEntry> one = {qelFilterCode::entry("0.5", s)};
  // Index 0 holds filter 1, whereas formatArray above counts filters from 1.
  one[0].frequency[0] = 1000;
  EXPECT_EQ(qelFilterCode::arrayCode(one),
            "static iARRAY freq1[] = { {0.500, 1000.000} };\n"
            "static iARRAY tg1[] = { {0.500, 0.000} };\n"
            "\n"
            "FILTERNAME1.setupLP(getSampleRate(), getInterArrayValue(freq1, fNormalizedPotValue));\n"
            "FILTERNAME1.setGainDB(getInterArrayValue(tg1, fNormalizedPotValue));\n\n");

  qelBodePresenterSettings none;
  // The first entry has no filter type, so no code results although the second one has a low-pass.
  // The unreadable position "x" becomes 0.
  std::vector<qelFilterArrayEntry> late = {qelFilterCode::entry("x", none), qelFilterCode::entry("1", s)};
  EXPECT_EQ(late[0].position, 0.0);
  EXPECT_EQ(qelFilterCode::arrayCode(late), "");
}

}  // namespace
