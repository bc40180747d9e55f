/*
 * Checks the test signals, axis ranges and window tables that the measurements build on. Bursts
 * are created as sample vectors from a frequency, a level in dB and a length, and a run then
 * processes them in place. The range and table tests use small inputs whose results can be worked
 * out by hand.
 */
#include "convolver/measure/qelAxisFit.h"
#include "convolver/measure/qelFFTWindow.h"
#include "convolver/measure/qelOfflineRun.h"
#include "convolver/measure/qelTestBurst.h"
#include "dsp/tube/qelTubeTypes.h"
#include "dsp/tube/qelcTube3.h"

#include "support/qelFakeMeasuredModule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TestBurst, SineBurstLengthAndLevel) {
  const std::vector<float> b = qelTestBurst::sine(300.0f, 0.0f, 4.0f, 44100.0f);
  // One cycle of 300 Hz is 44100 / 300 = 147 samples, and four cycles make 588.
  ASSERT_EQ(b.size(), 588u);
  EXPECT_NEAR(1000.0f * 588.0f / 44100.0f, 13.33f, 0.01f);
  EXPECT_EQ(b[0], 0.0f);
  // One cycle would be 8.82 samples; the fraction is cut off.
  EXPECT_EQ(qelTestBurst::sineLength(5000.0f, 1.0f, 44100.0f), 8);
  EXPECT_EQ(qelTestBurst::sineLength(50.0f, 10.0f, 176400.0f), 35280);
  const std::vector<float> loud = qelTestBurst::sine(300.0f, 50.0f, 4.0f, 44100.0f);
  float peak = 0.0f;
  for (float v : loud) peak = std::fmax(peak, std::fabs(v));
  // A level of 50 dB is exp(50 / 8.656), about 322.6.
  EXPECT_NEAR(peak, 322.6f, 0.1f);
}

TEST(TestBurst, TransientStartsAfterAQuarterAndHalvesEveryHalfLength) {
  const std::vector<float> b = qelTestBurst::transient(300.0f, 0.0f, 10.0f, 10.0f, 44100.0f);
  ASSERT_EQ(b.size(), 441u);
  // 10 ms are 441 samples and a quarter of that is 110.25, so the burst begins at index 111.
  for (int i = 0; i <= 111; ++i) EXPECT_EQ(b[i], 0.0f) << i;  // 111 is the burst's first sample, sin(0)
  EXPECT_NE(b[112], 0.0f);
  // 1 ms is 44.1 samples, and half of it is 22.05. The factor per sample is then 0.5^(1 / 22.05) =
  // 0.96905.
  EXPECT_NEAR(qelTestBurst::halvingInterval(1.0f, 44100.0f), 22.05f, 1e-4f);
  EXPECT_NEAR(qelTestBurst::decayFactor(1.0f, 44100.0f), 0.96905f, 1e-5f);
  EXPECT_EQ(qelTestBurst::transientLength(1000.0f, 44100.0f), 44100);
  // A NaN length gives 0 samples instead of an undefined conversion to an integer.
  EXPECT_EQ(qelTestBurst::transientLength(std::nanf(""), 44100.0f), 0);
}

TEST(TestBurst, StageRunNeverSkipsOrLocks) {
  qelFakeMeasuredModule module;
  qelcTube3<float, 0> stage;
  qelTubeStageParams p;
  qelTubeDefaultParams(0, p);
  stage.setup(44100.0f, &p);
  std::vector<float> b = qelTestBurst::sine(300.0f, 0.0f, 4.0f, 44100.0f);
  // With a stage given, the samples go through it alone, and the module is neither locked nor
  // processed.
  qelOfflineRun::burst(module, &stage, b.data(), static_cast<int32_t>(b.size()));
  EXPECT_TRUE(module.log.empty());
}

struct RangeRow {
  std::vector<float> values;
  float from, to;
};

TEST(AxisFit, EmptyRangesWidenToTheValuePlusMinusOne) {
  // The first row gets a margin of a tenth of its span on each side: 0.1 * (4 - 2) = 0.2. The
  // others have no span and get one on each side, with 0 as the centre when there are no values.
  const RangeRow curves[] = {
      {{2.0f, 3.0f, 4.0f}, 1.8f, 4.2f},
      {{5.0f, 5.0f}, 4.0f, 6.0f},   // flat curve
      {{}, -1.0f, 1.0f},            // no values
      {{0.0f, 0.0f}, -1.0f, 1.0f},  // silence
  };
  for (const RangeRow& row : curves) {
    const qelAxisRange r = qelFitCurve(row.values.data(), static_cast<int32_t>(row.values.size()));
    EXPECT_NEAR(r.from, row.from, 1e-6f);
    EXPECT_NEAR(r.to, row.to, 1e-6f);
  }
  const float quiet[3] = {0.0f, 0.0f, 0.0f};
  EXPECT_EQ(qelFitPeak(quiet, 3).from, -1.0f);
  EXPECT_EQ(qelFitPeak(quiet, 3).to, 1.0f);
  const float burst[2] = {-2.0f, 1.0f};
  EXPECT_EQ(qelFitPeak(burst, 2).from, -3.0f);
  // NaN never compares equal to itself, so a test for equal ends alone would miss this case.
  EXPECT_EQ(qelFitRange(std::nanf(""), std::nanf("")).to, 1.0f);
}

TEST(FFTWindow, Tables) {
  const qelFFTWindow hann(8192, 1, 1.0f);
  EXPECT_EQ(hann.window()[0], 0.0f);
  EXPECT_NEAR(hann.window()[4096], 1.0f, 1e-6f);
  // The window is 0 here, so its inverse is set to 1 instead of dividing by zero.
  EXPECT_EQ(hann.inverse()[0], 1.0f);

  const qelFFTWindow hamming(9, 0, 2.0f);
  // The last argument scales the table: the edge value 0.08 and the centre value 1 are both
  // doubled.
  EXPECT_NEAR(hamming.window()[0], 2.0f * 0.08f, 1e-6f);
  EXPECT_NEAR(hamming.window()[4], 2.0f, 1e-6f);

  const qelFFTWindow ramp(300, 4, 1.0f);
  EXPECT_EQ(ramp.window()[299], 0.0f);
  EXPECT_NEAR(ramp.window()[199], 1.0f, 0.01f);  // two thirds of the way
  EXPECT_NEAR(ramp.window()[0], 0.05f, 0.01f);

  const qelFFTWindow triangle(8, 6, 1.0f);
  const float expected[8] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(triangle.window()[i], expected[i]) << i;
  // The gain is the length divided by the sum of the window, 8 / 4 = 2.
  EXPECT_FLOAT_EQ(triangle.gain(), 8.0f / 4.0f);

  const qelFFTWindow line(4, 5, 1.0f);
  float x[4] = {1.0f, 2.0f, 3.0f, 5.0f};
  line.apply(x);  // minus the line through x[0] with slope (x[3] - x[0]) / 4
  EXPECT_FLOAT_EQ(x[0], 0.0f);
  EXPECT_FLOAT_EQ(x[1], 0.0f);
  EXPECT_FLOAT_EQ(x[2], 0.0f);
  // The slope is (5 - 1) / 4 = 1, so the line is 1, 2, 3, 4 and the last sample keeps 5 - 4 = 1.
  EXPECT_FLOAT_EQ(x[3], 1.0f);
}

}  // namespace
