/*
 * Runs fake modules through the offline measurement and checks the order of calls, the block sizes
 * and the resulting spectra. The usual path is a skip bracket around an impulse run, which takes
 * and releases the lock itself, followed by the spectrum analysis. The fake writes each call to
 * its log, so whole logs are compared as lists. Later tests cover the window, the axes, and the
 * stereo and burst runs that share the same silent blocks before and after.
 */
#include "convolver/measure/qelMeasurementCopy.h"
#include "convolver/measure/qelOfflineRun.h"
#include "convolver/measure/qelSkipBracket.h"
#include "convolver/measure/qelSpectrum.h"

#include "support/qelFakeMeasuredModule.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>

namespace {

using Kind = qelFakeMeasuredModule::Kind;

// What a dialog's set does: bracket, impulse run, spectrum, curves handed over, bracket closed.
qelSpectrum measure(qelFakeMeasuredModule& module) {
  // The bracket is declared first so that it closes last: its end entry must follow the "curves"
  // entry that stands for handing the results over.
  qelSkipBracket bracket(module);
  qelAlignedBuffer<float> mono = qelOfflineRun::impulse(module);
  // analyse applies its window to the buffer itself, so the impulse response is no longer intact
  // after this call.
  qelSpectrum spectrum = qelSpectrum::analyse(mono.pData);
  module.log.push_back("curves");
  return spectrum;
}

TEST(OfflineRun, BracketOutsideLockAroundPrerollEightBlocksAndPostroll) {
  qelFakeMeasuredModule module;
  measure(module);
  // The lock covers ten blocks: one before, eight measured ones (8 * 1024 = 8192 samples, the
  // length analysed) and one after.
  const std::vector<std::string> expected = {"begin",       "lock",        "frames 1024/2", "frames 1024/2", "frames 1024/2",
                                             "frames 1024/2", "frames 1024/2", "frames 1024/2", "frames 1024/2",
                                             "frames 1024/2", "frames 1024/2", "frames 1024/2", "unlock", "curves", "end"};
  EXPECT_EQ(module.log, expected);
}

// A module that gives a measurement copy: the live one is only locked while the copy is
// made, the copy settles on one second of silence (44 blocks at 44100 Hz) and then takes
// the whole run.
class qelCopyingFake : public qelFakeMeasuredModule {
 public:
  // The pointer also tells the roles apart: null for the live module, set for a copy, which then
  // gives no further copy.
  explicit qelCopyingFake(std::vector<std::string>* copyLog = nullptr) : m_copyLog(copyLog) {}
  ~qelCopyingFake() override {
    // The copy is destroyed inside the run, so its log is handed over here. The live module owns
    // the target and has to outlive the copy.
    if (m_copyLog != nullptr) *m_copyLog = log;
  }
  std::unique_ptr<II_miscCoreAccess> createMeasurementCopy() override {
    log.push_back("copy");
    return m_copyLog != nullptr ? nullptr : std::make_unique<qelCopyingFake>(&copyLog);
  }
  std::vector<std::string> copyLog;

 private:
  std::vector<std::string>* m_copyLog;
};

TEST(OfflineRun, RunsOnTheSettledCopyAndLeavesTheLiveModuleUnprocessed) {
  qelCopyingFake module;
  const qelSpectrum s = measure(module);
  EXPECT_EQ(module.log, (std::vector<std::string>{"begin", "lock", "copy", "unlock", "curves", "end"}));
  // The copy's log starts with a processed block, so it is neither bracketed nor locked
  // beforehand.
  EXPECT_EQ(module.copyLog.front(), "frames 1024/2");
  EXPECT_EQ(module.countOf("frames 1024/2"), 0);
  // 44 settling blocks, the pre-roll, eight measured blocks, the post-roll.
  int32_t blocks = 0;
  for (const std::string& e : module.copyLog) blocks += e == "frames 1024/2";
  EXPECT_EQ(blocks, 44 + 1 + 8 + 1);
  // The live module processed nothing, so this flat response can only come from the copy.
  EXPECT_NEAR(s.magnitude[100], 0.0f, 1e-3f);
}

TEST(OfflineRun, SettlingIsOneSecondInWholeBlocks) {
  EXPECT_EQ(qelMeasurementCopy::settleFrames(44100.0f), 44 * 1024);
  EXPECT_EQ(qelMeasurementCopy::settleFrames(48000.0f), 47 * 1024);
  EXPECT_EQ(qelMeasurementCopy::settleFrames(176400.0f), 173 * 1024);
  // A rate of zero or NaN still gives one block, so the settling length is never zero or
  // undefined.
  EXPECT_EQ(qelMeasurementCopy::settleFrames(0.0f), 1024);
  EXPECT_EQ(qelMeasurementCopy::settleFrames(NAN), 1024);
}

TEST(OfflineRun, UnpreparedModuleIsPreparedInsideTheBracketBeforeTheLock) {
  qelFakeMeasuredModule module;
  module.prepared = false;
  measure(module);
  ASSERT_GE(module.log.size(), 3u);
  EXPECT_EQ(module.log[0], "begin");
  EXPECT_EQ(module.log[1], "prepare");
  EXPECT_EQ(module.log[2], "lock");
  EXPECT_EQ(module.countOf("prepare"), 1);

  qelFakeMeasuredModule ready;
  measure(ready);
  EXPECT_EQ(ready.countOf("prepare"), 0);
}

TEST(OfflineRun, GuardsUnwindLockFirstWhenTheAnalysisThrows) {
  qelFakeMeasuredModule module;
  try {
    qelSkipBracket bracket(module);
    // The lock is taken and released within this call, so when the exception is thrown only the
    // bracket is left to close.
    qelOfflineRun::impulse(module);
    throw std::runtime_error("analysis failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(module.openBrackets, 0);
  EXPECT_EQ(module.lockDepth, 0);
  EXPECT_EQ(module.log.back(), "end");
}

// One module and the level and phase expected in every checked bin.
struct GainRow {
  Kind kind;
  double value;
  float db;
  float phase;
};

TEST(Spectrum, MagnitudeAndPhaseOfSimpleModules) {
  // Silence is reported as the lowest finite float, not as minus infinity, and with a phase of a
  // quarter turn. Both are fixed results, so they are compared exactly, while the other rows allow
  // a tolerance. Negative gains expect phase 0, as the sign does not show in the phase.
  const float silence = -3.40282347e38f;
  const GainRow rows[] = {
      {Kind::kIdentity, 1.0, 0.0f, 0.0f},
      {Kind::kGain, 2.0, static_cast<float>(8.656 * std::log(2.0)), 0.0f},
      {Kind::kGain, 0.5, static_cast<float>(8.656 * std::log(0.5)), 0.0f},
      {Kind::kGain, -2.0, static_cast<float>(8.656 * std::log(2.0)), 0.0f},
      {Kind::kGain, -1.0, 0.0f, 0.0f},
      {Kind::kSilent, 0.0, silence, 1.5707962f},
  };
  for (const GainRow& row : rows) {
    qelFakeMeasuredModule module(row.kind, row.value);
    const qelSpectrum s = measure(module);
    ASSERT_EQ(s.magnitude.size(), 4096u);
    for (int k : {0, 1, 100, 2048, 4095}) {
      if (row.kind == Kind::kSilent) {
        EXPECT_EQ(s.magnitude[k], silence) << k;
        EXPECT_EQ(s.phase[k], row.phase) << k;
      } else {
        EXPECT_NEAR(s.magnitude[k], row.db, 1e-3) << row.value << " bin " << k;
        EXPECT_NEAR(s.phase[k], row.phase, 1e-3) << row.value << " bin " << k;
      }
    }
  }
}

TEST(Spectrum, FrequencyResponseAxesFollowThePeak) {
  qelFakeMeasuredModule gain2(Kind::kGain, 2.0);
  const qelSpectrum a = measure(gain2);
  EXPECT_NEAR(a.peak, 6.0f, 0.01f);
  // The axis runs from 64 below the peak to 1 above it: 6 - 64 = -58 and 6 + 1 = 7.
  EXPECT_NEAR(a.magnitudeAxis().from, -58.0f, 0.01f);
  EXPECT_NEAR(a.magnitudeAxis().to, 7.0f, 0.01f);

  qelFakeMeasuredModule identity;
  const qelSpectrum b = measure(identity);
  EXPECT_NEAR(b.magnitudeAxis().from, -64.0f, 1e-3f);
  EXPECT_NEAR(b.magnitudeAxis().to, 1.0f, 1e-3f);
  // A flat phase has no extent of its own, so the axis opens to one on either side.
  EXPECT_NEAR(b.phaseAxis().from, -1.0f, 1e-3f);
  EXPECT_NEAR(b.phaseAxis().to, 1.0f, 1e-3f);

  qelFakeMeasuredModule half(Kind::kGain, 0.5);
  EXPECT_EQ(measure(half).magnitudeAxis().from, -64.0f);  // the peak never drops below 0
}

TEST(Spectrum, DelayGivesAStraightFallingPhase) {
  qelFakeMeasuredModule module(Kind::kDelay, 2.0);
  const qelSpectrum s = measure(module);
  // A delay of 2 samples turns the phase by 2 * pi * 2 / 8192 per bin, about 0.00153.
  const float step = static_cast<float>(2.0 * M_PI * 2.0 / 8192.0);
  for (int k : {1, 10, 200}) EXPECT_NEAR(s.phase[k], -step * k, 1e-3) << k;
  // At bin 4095 the phase is near -6.28, beyond half a turn, so it must be followed across bins
  // without wrapping.
  EXPECT_NEAR(s.minPhase, -step * 4095, 0.01);
}

TEST(Spectrum, HannWindowOfTheRun) {
  float ones[8192];
  std::fill(std::begin(ones), std::end(ones), 1.0f);
  ones[4096] = 1.0f;
  qelSpectrum::analyse(ones);  // windowed in place
  // Because the input was all ones, the buffer now holds the window: zero at the start, one in the
  // middle.
  EXPECT_EQ(ones[0], 0.0f);
  EXPECT_NEAR(ones[4096], 1.0f, 1e-6f);
}

TEST(ModuleRuns, StereoToneRunsInOneCallBetweenSilences) {
  qelFakeMeasuredModule module(Kind::kOpposite);
  std::vector<float> left(8192, 0.5f), right(8192, 0.5f);
  qelOfflineRun::stereo(module, left.data(), right.data(), 8192);
  // The tone goes through as one block of 8192, unlike the impulse run, which is split into blocks
  // of 1024.
  EXPECT_EQ(module.log, (std::vector<std::string>{"lock", "frames 1024/2", "frames 8192/2", "frames 1024/2", "unlock"}));
  EXPECT_EQ(left[10], 0.0f);  // L = -R folds to nothing
}

TEST(ModuleRuns, MonoBurstThroughTheModule) {
  qelFakeMeasuredModule module(Kind::kGain, 3.0);
  std::vector<float> burst(588, 0.25f);
  // A null stage sends the burst through the module, in mono and under the lock.
  qelOfflineRun::burst(module, nullptr, burst.data(), 588);
  EXPECT_EQ(module.log, (std::vector<std::string>{"lock", "frames 1024/1", "frames 588/1", "frames 1024/1", "unlock"}));
  // 0.25 * 3 = 0.75 in the last sample shows that the whole burst was processed in place.
  EXPECT_EQ(burst[587], 0.75f);
}

}  // namespace
