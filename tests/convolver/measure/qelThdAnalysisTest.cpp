/*
 * Checks the distortion measurement from its tone to its labelled harmonic lines. The helpers for
 * level, axis, search range and text are tested alone first, and then whole measurements run on
 * fake modules. measure takes the lock but opens no skip bracket; that is left to the caller.
 */
#include "convolver/measure/qelSkipBracket.h"
#include "convolver/measure/qelThdAnalysis.h"

#include "support/qelFakeMeasuredModule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Kind = qelFakeMeasuredModule::Kind;

TEST(ThdAnalysis, ToneLevelsAndAxis) {
  for (float level : {48.0f, -3.0f, 64.0f, 0.0f})
    EXPECT_NEAR(qelThdAnalysis::toneAmplitude(level), std::exp(level / 8.656), 1e-5 * std::exp(level / 8.656)) << level;
  // The lowest finite float stands for silence and must give exactly 0.
  EXPECT_EQ(qelThdAnalysis::toneAmplitude(-3.40282347e38f), 0.0f);
  // ln(22050 / 5000) is only 1.48, so the lower limit of 2 applies.
  EXPECT_EQ(qelThdAnalysis::xAlinearity(44100.0f, 5000.0f), 2.0f);
  EXPECT_NEAR(qelThdAnalysis::xAlinearity(44100.0f, 150.0f), std::log(22050.0 / 150.0), 1e-5);

  float tone[4];
  qelThdAnalysis::buildTone(tone, 4, 150.0f, 0.0f, 44100.0f);
  EXPECT_EQ(tone[0], 0.0f);
  EXPECT_NEAR(tone[1], std::sin(300.0 * 3.1415927 / 44100.0), 1e-7);
}

TEST(ThdAnalysis, SearchWindowReachesThreeBelowAndTwoAbove) {
  int32_t first = 0, last = 0;
  qelThdAnalysis::searchBins(150.0f, 44100.0f, 1, first, last);
  // 150 Hz falls on bin 150 * 8192 / 44100 = 27.86, cut to 27. The range is 27 - 3 = 24 to 27 + 2
  // = 29.
  EXPECT_EQ(first, 24);
  EXPECT_EQ(last, 29);
}

TEST(ThdAnalysis, LineTexts) {
  EXPECT_EQ(qelThdAnalysis::lineText(1, 150, 0.0), "Fundamental (150 Hz) 0.0 dB");
  EXPECT_EQ(qelThdAnalysis::lineText(2, 300, -40.04), "2nd, even, (300 Hz) -40.0 dB");
  EXPECT_EQ(qelThdAnalysis::lineText(3, 450, -60.0), "3rd, odd,  (450 Hz) -60.0 dB");
  EXPECT_EQ(qelThdAnalysis::lineText(5, 750, -80.0), "5th, odd, (750 Hz) -80.0 dB");
}

TEST(ThdAnalysis, IdentityMarksTheFundamentalAtZero) {
  qelFakeMeasuredModule module;
  qelThdResult r;
  {
    // The inner scope closes the bracket before the log is compared; otherwise "end" would be
    // missing.
    qelSkipBracket bracket(module);
    r = qelThdAnalysis::measure(module, 150.0f, 0.0f, 6);
  }
  EXPECT_EQ(module.log, (std::vector<std::string>{"begin", "lock", "frames 1024/2", "frames 8192/2", "frames 1024/2",
                                                  "unlock", "end"}));
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(r.lines[0].text, "Fundamental (150 Hz) 0.0 dB");
  EXPECT_EQ(r.lines[0].x, 150.0f);
  for (size_t i = 1; i < r.lines.size(); ++i) EXPECT_LT(r.lines[i].y, -60.0f) << r.lines[i].text;
}

TEST(ThdAnalysis, HarmonicsAboveNyquistGetNoLine) {
  qelFakeMeasuredModule module;
  const qelThdResult r = qelThdAnalysis::measure(module, 5000.0f, 0.0f, 6);
  // The multiples 5, 10, 15 and 20 kHz fit below 22050 Hz and 25 kHz does not, so four of the six
  // requested lines remain.
  ASSERT_EQ(r.lines.size(), 4u);
  EXPECT_EQ(r.lines[3].x, 20000.0f);

  qelFakeMeasuredModule silent(Kind::kSilent);
  // Without a fundamental there is nothing to relate harmonics to, so no lines are made.
  EXPECT_TRUE(qelThdAnalysis::measure(silent, 150.0f, 0.0f, 6).lines.empty());
}

TEST(ThdAnalysis, OneHarmonicLowersEverythingAboveOneAndAHalfFundamentals) {
  qelFakeMeasuredModule module;
  const qelThdResult r = qelThdAnalysis::measure(module, 1000.0f, 0.0f, 1);
  ASSERT_EQ(r.lines.size(), 1u);
  const float b = 1000.0f * 8192.0f / 44100.0f;
  // The fundamental is at bin 185.76, so this looks at bin 278 + 2 = 280, just past one and a half
  // times it.
  EXPECT_LT(r.levels[static_cast<int>(1.5f * b) + 2], -300.0f);
}

}  // namespace
