/*
 * Runs a gain module's start ramps over blocks of ones, so that each sample that comes back is the
 * gain its frame received, in float and in double. runRamp hands successive blocks to one module,
 * and the module alone carries the gain and the armed flag from block to block. The tests compare
 * the samples with a line rising by 10 / sampleRate per frame, then look at the flags and gains
 * left behind. In the last test the order of calls counts: the ramps start again after unprepare
 * and prepare, not after a second prepare alone.
 */
#include "qelModuleCoreTestKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <typename Pair>
class ModuleStartRamps : public ::testing::Test {};

// P goes on to the module as its second template argument and also picks the tolerance, as sums in
// float drift further than sums in double.
template <typename T, int P>
struct Precision : qelModuleTestPrecision<T, P> {
  static constexpr double tolerance = P == 0 ? 2e-4 : 1e-9;  // accumulated over ~5000 additions
};
using Precisions = ::testing::Types<Precision<float, 0>, Precision<double, 1>>;
TYPED_TEST_SUITE(ModuleStartRamps, Precisions);

struct RampCase {
  const char* name;
  float sampleRate;
  std::vector<int32_t> blocks;  // lengths of successive blocks
  int32_t channels;
  bool input;
};

// Each row holds more frames than its ramp takes, which is rate / 10: 8192 and 5000 against 4410,
// 6400 against 4800, 1024 against 800. With fewer, the gain would not reach 1 and the end check
// would fail.
const RampCase kRampCases[] = {
    {"44100 Hz, one long stereo block, input ramp", 44100.0f, {8192}, 2, true},
    {"44100 Hz, mono, five blocks continue the ramp", 44100.0f, {1000, 1000, 1000, 1000, 1000}, 1, true},
    {"48000 Hz, stereo, 64-frame blocks, output ramp", 48000.0f, std::vector<int32_t>(100, 64), 2, false},
    {"8000 Hz, mono, one block", 8000.0f, {1024}, 1, false},
};

// Runs the ramp over blocks of ones and returns channel 0 and channel 1 concatenated.
template <typename T, int P>
std::pair<std::vector<T>, std::vector<T>> runRamp(qelTestGainModule<T, P>& module, const RampCase& row) {
  std::pair<std::vector<T>, std::vector<T>> out;
  for (int32_t frames : row.blocks) {
    qelAlignedBuffer<T> block[2];
    block[0].grow(frames);
    // Channel 1 is filled for mono rows too, so that the tests can see it stay at 1.
    block[1].grow(frames);
    for (int32_t i = 0; i < frames; ++i) block[0].pData[i] = block[1].pData[i] = T(1);
    module.applyStartRamps(block, frames, row.channels, row.input);
    out.first.insert(out.first.end(), block[0].pData, block[0].pData + frames);
    out.second.insert(out.second.end(), block[1].pData, block[1].pData + frames);
  }
  return out;
}

}  // namespace

TYPED_TEST(ModuleStartRamps, RisesByTenOverRateAndPassesUnchangedAfterReachingOne) {
  using T = typename TypeParam::type;
  constexpr int P = TypeParam::precision;
  for (const RampCase& row : kRampCases) {
    SCOPED_TRACE(row.name);
    qelTestEngine engine;
    engine.sampleRate = row.sampleRate;
    qelTestGainModule<T, P> module(engine);
    const auto [left, right] = runRamp(module, row);
    const double step = 10.0 / row.sampleRate;
    // The ramp ends at the first frame whose accumulated gain reaches 1: frame
    // rate/10 - 1 in exact arithmetic, one later when rounding keeps it below 1.
    const size_t nominalEnd = static_cast<size_t>(row.sampleRate / 10.0f) - 1;
    // The input is all ones, so the ramp ends at the first sample that equals 1 exactly. If there
    // is none, end becomes left.size() and the check below fails.
    size_t end = 0;
    while (end < left.size() && left[end] != T(1)) ++end;
    EXPECT_TRUE(end == nominalEnd || end == nominalEnd + 1) << "ramp ended at frame " << end;
    for (size_t i = 0; i < end; ++i) {
      ASSERT_NEAR(static_cast<double>(left[i]), (i + 1) * step, TypeParam::tolerance) << "frame " << i;
      ASSERT_EQ(right[i], row.channels == 2 ? left[i] : T(1)) << "frame " << i;
    }
    for (size_t i = end; i < left.size(); ++i) {
      ASSERT_EQ(left[i], T(1)) << "frame " << i;
      ASSERT_EQ(right[i], T(1)) << "frame " << i;
    }
    EXPECT_FALSE(row.input ? module.m_bInputRampArmed : module.m_bOutputRampArmed);
    // The other ramp was never touched.
    EXPECT_TRUE(row.input ? module.m_bOutputRampArmed : module.m_bInputRampArmed);
    EXPECT_EQ(row.input ? module.m_outputRampGain : module.m_inputRampGain, T(0));
  }
}

// After 100 frames the gain is about 0.0227, far below 1, so the flag has to stay set and the gain
// has to be kept for the next block.
TYPED_TEST(ModuleStartRamps, ShortBlockLeavesRampArmedAtItsGain) {
  using T = typename TypeParam::type;
  constexpr int P = TypeParam::precision;
  qelTestEngine engine;
  qelTestGainModule<T, P> module(engine);
  const auto out = runRamp(module, RampCase{"", 44100.0f, {100}, 2, true});
  EXPECT_TRUE(module.m_bInputRampArmed);
  EXPECT_NEAR(static_cast<double>(module.m_inputRampGain), 100 * 10.0 / 44100.0, TypeParam::tolerance);
  // The first frame already carries one step, not 0.
  EXPECT_NEAR(static_cast<double>(out.first[0]), 10.0 / 44100.0, TypeParam::tolerance);
}

// With three channels neither buffer is scaled, yet the gain moves on by 200 steps to about 0.045.
// The array from runRamp has two buffers, so the channel count must not be used as an index here.
TYPED_TEST(ModuleStartRamps, OtherChannelCountsScaleNothingButAdvance) {
  using T = typename TypeParam::type;
  constexpr int P = TypeParam::precision;
  qelTestEngine engine;
  qelTestGainModule<T, P> module(engine);
  const auto out = runRamp(module, RampCase{"", 44100.0f, {200}, 3, true});
  for (T v : out.first) ASSERT_EQ(v, T(1));
  EXPECT_NEAR(static_cast<double>(module.m_inputRampGain), 200 * 10.0 / 44100.0, TypeParam::tolerance);
}

TYPED_TEST(ModuleStartRamps, PrepareRearmsBothRampsFromZero) {
  using T = typename TypeParam::type;
  constexpr int P = TypeParam::precision;
  qelTestEngine engine;
  qelTestGainModule<T, P> module(engine);
  module.prepare();
  // 5000 frames are more than the 4410 a ramp takes at this rate, so both ramps have ended before
  // the next prepare.
  runRamp(module, RampCase{"", 44100.0f, {5000}, 2, true});
  runRamp(module, RampCase{"", 44100.0f, {5000}, 2, false});
  ASSERT_FALSE(module.m_bInputRampArmed);
  ASSERT_FALSE(module.m_bOutputRampArmed);
  // Preparing a prepared module changes nothing.
  module.prepare();
  EXPECT_FALSE(module.m_bInputRampArmed);
  EXPECT_FALSE(module.m_bOutputRampArmed);
  EXPECT_EQ(module.prepareCalls, 1);
  module.unprepare();
  module.prepare();
  EXPECT_TRUE(module.m_bInputRampArmed);
  EXPECT_TRUE(module.m_bOutputRampArmed);
  // The gain has to go back to 0 with the flag, since a ramp armed at 1 would have nothing left to
  // raise.
  EXPECT_EQ(module.m_inputRampGain, T(0));
  EXPECT_EQ(module.m_outputRampGain, T(0));
  const auto again = runRamp(module, RampCase{"", 44100.0f, {10}, 1, false});
  EXPECT_NEAR(static_cast<double>(again.first[0]), 10.0 / 44100.0, TypeParam::tolerance);
}
