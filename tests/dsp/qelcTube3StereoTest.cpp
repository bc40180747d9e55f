// The two-channel routines must give, bit for bit, what the one-channel routines give
// on channel 0 followed by channel 1: they are a speed path, never a different sound.

#include "qelcTube3TestSupport.h"

#include "dsp/filter/qelPair.h"
#include "dsp/tube/qelTubeRandom.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Holds no state: each test builds its own stages, and the suite runs every test once per entry of
// TubePrecisions.
template <typename Pr>
class TubeStereo : public ::testing::Test {};
TYPED_TEST_SUITE(TubeStereo, TubePrecisions);

// Stricter than ==: +0 and -0 differ, while a NaN matches a NaN only if the payload is the same
// too.
template <typename T>
bool sameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

enum class Signal { Music, Overdrive, Tiny, Wild };

// Picks the pair of calls to compare: process with processStereo, process2x with process2xStereo,
// or processOutputStage with processOutputStageStereo.
enum class Routine { Base, Twice, Output };

// One row of the table: tubeType goes to makeStage, circuit replaces iCircuit in the default
// parameters, and name labels a failure through SCOPED_TRACE.
struct StereoCase {
  const char* name;
  int tubeType;
  int circuit;
  Signal signal;
  Routine routine;
};

// Triodes and pentodes, each circuit, signals inside the table, far beyond both ends,
// at the flush threshold, and with NaN and infinities in one channel.
constexpr StereoCase kCases[] = {
    {"triode base music", 1, 0, Signal::Music, Routine::Base},
    {"triode base overdrive", 1, 0, Signal::Overdrive, Routine::Base},
    {"triode base tiny", 1, 0, Signal::Tiny, Routine::Base},
    {"triode base wild", 1, 0, Signal::Wild, Routine::Base},
    {"pentode push-pull base overdrive", 15, 2, Signal::Overdrive, Routine::Base},
    {"pentode single-ended base music", 15, 3, Signal::Music, Routine::Base},
    {"triode twice music", 1, 0, Signal::Music, Routine::Twice},
    {"triode twice overdrive", 1, 0, Signal::Overdrive, Routine::Twice},
    {"triode twice tiny", 1, 0, Signal::Tiny, Routine::Twice},
    {"triode twice wild", 1, 0, Signal::Wild, Routine::Twice},
    {"pentode twice overdrive", 15, 3, Signal::Overdrive, Routine::Twice},
    {"second triode type twice", 4, 0, Signal::Overdrive, Routine::Twice},
    {"push-pull output music", 15, 2, Signal::Music, Routine::Output},
    {"push-pull output overdrive", 15, 2, Signal::Overdrive, Routine::Output},
    {"push-pull output tiny", 15, 2, Signal::Tiny, Routine::Output},
    {"push-pull output wild", 15, 2, Signal::Wild, Routine::Output},
    {"single-ended output overdrive", 15, 3, Signal::Overdrive, Routine::Output},
    {"triode plate follower output wild", 1, 0, Signal::Wild, Routine::Output},
};

// Gives sample n of both channels as a pure function of n, so a test can regenerate the same input
// for every stage it compares.
template <typename T>
void samples(Signal s, int n, T& left, T& right) {
  switch (s) {
    case Signal::Music:
      left = static_cast<T>(0.5 * std::sin(n * 0.05));
      right = static_cast<T>(0.3 * std::sin(n * 0.13 + 1));
      return;
    case Signal::Overdrive:
      // The amplitude grows with n, from 0 to about 100 at n = 1999, so one run passes from small
      // to very large input.
      left = static_cast<T>(n * 0.05 * std::sin(n * 0.02));
      right = -left * static_cast<T>(0.5);
      return;
    case Signal::Tiny:
      // The cast decides what is tested: in float 3e-308 becomes 0 and -3e-308 becomes -0, while
      // 1e-39 and -1e-41 are subnormal; in double all of them are normal numbers.
      left = static_cast<T>(n % 3 == 0 ? 3e-308 : (n % 3 == 1 ? 1e-39 : -1e-41));
      right = static_cast<T>(n % 2 ? -3e-308 : 1e-3);
      return;
    case Signal::Wild:
      left = static_cast<T>(std::sin(n * 0.002) * 400);
      // NaN at sample 300 and infinity at 301 go to the right channel only, so a leak into the
      // finite left channel would show, and the samples after them compare whatever state they
      // leave behind.
      right = n == 300 ? std::numeric_limits<T>::quiet_NaN()
                       : (n == 301 ? std::numeric_limits<T>::infinity() : static_cast<T>(std::cos(n * 0.003) * 300));
      return;
  }
}

}  // namespace

TYPED_TEST(TubeStereo, BothChannelsMatchTheOneChannelRoutines) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  for (const StereoCase& tc : kCases) {
    SCOPED_TRACE(tc.name);
    auto edit = [&](qelTubeStageParams& p) { p.iCircuit = tc.circuit; };
    // Seeding before each construction starts both stages from the same random state, so any
    // random draw made while building them agrees.
    qelTubeRandomSeed(11);
    auto one = makeStage<T, P>(tc.tubeType, edit, 96000);
    qelTubeRandomSeed(11);
    auto both = makeStage<T, P>(tc.tubeType, edit, 96000);
    // Counting mismatches reports one failure per case instead of up to 2000.
    int mismatches = 0;
    for (int n = 0; n < 2000; ++n) {
      T left, right;
      samples(tc.signal, n, left, right);
      const T supply = static_cast<T>(0.5 + 0.5 * std::sin(n * 0.01));
      T y0, y1;
      if (tc.routine == Routine::Twice) {
        // The one-channel calls come first because the two-channel call overwrites left and right
        // with its outputs; in the other order they would be fed processed samples. Channel 0 goes
        // before channel 1, the order the stereo form has to reproduce.
        y0 = one->process2x(left, supply, 0);
        y1 = one->process2x(right, supply, 1);
        both->process2xStereo(left, right, supply);
      } else if (tc.routine == Routine::Output) {
        // The second input of each channel is a phase of its own, not just the negated first.
        const T first[2] = {left, right};
        const T second[2] = {-left * T(0.9), right * T(0.3)};
        y0 = one->processOutputStage(first[0], second[0], supply, 0);
        y1 = one->processOutputStage(first[1], second[1], supply, 1);
        T out[2];
        both->processOutputStageStereo(first, second, supply, out);
        // Copied back so that all three routines end with their outputs in left and right for the
        // shared comparison below.
        left = out[0];
        right = out[1];
      } else {
        y0 = one->process(left, supply, 0);
        y1 = one->process(right, supply, 1);
        both->processStereo(left, right, supply);
      }
      if (!sameBits(y0, left) || !sameBits(y1, right)) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
    // Equal outputs do not prove equal state, so what the last sample left behind is compared too:
    // one feedback value per channel, and a single latch for the whole stage.
    for (int c = 0; c < 2; ++c) EXPECT_TRUE(sameBits(one->m_fFeedback[c], both->m_fFeedback[c])) << c;
    EXPECT_TRUE(sameBits(one->m_fDcLatch, both->m_fDcLatch));
  }
}

// The one-channel stage sees only 0.7 on channel 0, while the stereo stage also gets -0.4 on
// channel 1. Equal latches therefore mean that the second channel had no influence.
TYPED_TEST(TubeStereo, LatchTakesChannelZero) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  auto one = makeStage<T, P>(1);
  auto both = makeStage<T, P>(1);
  T left = T(0.7), right = T(-0.4);
  one->process(left, T(1), 0);
  both->processStereo(left, right, T(1));
  EXPECT_TRUE(both->m_bDcLatched);
  EXPECT_TRUE(sameBits(one->m_fDcLatch, both->m_fDcLatch));
}

TYPED_TEST(TubeStereo, PairLookupMatchesEachLaneAtTheEdges) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  auto t = makeStage<T, P>(1);
  const auto& lut = t->m_lut;
  const T start = lut.m_fRangeStart, step = lut.m_fStep;
  const T nan = std::numeric_limits<T>::quiet_NaN(), inf = std::numeric_limits<T>::infinity();
  // Table start, last point, one step beyond, far outside, NaN and infinities, next to an inside value.
  const T xs[] = {start, start + step * T(4095), start + step * T(4096), start - T(1000), start + step * T(17.25),
                  nan,   inf,                    -inf,                    start + step * T(2000.5)};
  // Every ordered pair of the nine inputs is tried on both rows, so each edge value sits in each
  // lane beside every other one; a clamp or NaN test that acted on both lanes at once would fail.
  for (int row = 0; row < 2; ++row)
    for (T a : xs)
      for (T b : xs) {
        qelPair<T> u;
        const qelPair<T> v = lut.lookupAt(qelPair<T>::of(a, b), row, u);
        T ua, ub;
        const T va = lut.lookupAt(a, row, ua), vb = lut.lookupAt(b, row, ub);
        EXPECT_TRUE(sameBits(v.lane0(), va) && sameBits(v.lane1(), vb)) << row << " " << a << " " << b;
        EXPECT_TRUE(sameBits(u.lane0(), ua) && sameBits(u.lane1(), ub));
      }
}

TYPED_TEST(TubeStereo, PairFlushFollowsTheOneValueRule) {
  using T = typename TypeParam::T;
  // Half of tiny differs in kind: FLT_MIN / 2 is subnormal in float, but in double it is DBL_MIN,
  // still a normal number.
  const T tiny = sizeof(T) == 4 ? T(FLT_MIN) : T(2 * DBL_MIN);
  const T nan = std::numeric_limits<T>::quiet_NaN();
  const T xs[] = {T(0), -T(0), tiny, -tiny, tiny / T(2), -tiny / T(2), T(1), nan, std::numeric_limits<T>::denorm_min()};
  for (T a : xs)
    for (T b : xs) {
      const qelPair<T> f = qelFlush(qelPair<T>::of(a, b));
      // The expected value comes from the one-value qelFlush, so this checks agreement between the
      // two forms, including the sign of zero, and not a fixed result.
      EXPECT_TRUE(sameBits(f.lane0(), qelFlush<T>(a)) && sameBits(f.lane1(), qelFlush<T>(b))) << a << " " << b;
    }
}

namespace {

// The same value: equal bits, or NaN on both sides (a NaN's payload follows the operand
// order the compiler picks, which is not part of the arithmetic).
template <typename T>
bool sameValue(T a, T b) {
  return sameBits(a, b) || (std::isnan(a) && std::isnan(b));
}

// The mono forms finish a whole run of channel 0 before starting channel 1; the stereo forms
// advance both channels together.
enum class RunForm { MonoBlock, StereoBlock, MonoKernel, StereoKernel };

}  // namespace

// Runs of samples (block forms and kernels stepped in the caller's loop) keep the fed-back
// value and the histories in registers; they must give the per-sample calls' bits, whatever
// the run lengths, and leave the stage as the per-sample calls leave it.
TYPED_TEST(TubeStereo, RunsMatchPerSampleCalls) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  constexpr int kLength = 2000;
  for (const StereoCase& tc : kCases) {
    if (tc.routine != Routine::Base) continue;
    for (RunForm form : {RunForm::MonoBlock, RunForm::StereoBlock, RunForm::MonoKernel, RunForm::StereoKernel}) {
      SCOPED_TRACE(std::string(tc.name) + " form " + std::to_string(static_cast<int>(form)));
      auto edit = [&](qelTubeStageParams& p) { p.iCircuit = tc.circuit; };
      auto ref = makeStage<T, P>(tc.tubeType, edit, 96000);
      auto run = makeStage<T, P>(tc.tubeType, edit, 96000);
      std::vector<T> in[2] = {std::vector<T>(kLength), std::vector<T>(kLength)};
      for (int n = 0; n < kLength; ++n) samples(tc.signal, n, in[0][n], in[1][n]);
      auto supplyAt = [](int n) { return static_cast<T>(0.5 + 0.5 * std::sin(n * 0.01)); };
      // Both start as copies of the input; got is then processed in place, and want is overwritten
      // from the untouched in.
      std::vector<T> want[2] = {in[0], in[1]}, got[2] = {in[0], in[1]};
      int len = 1;
      // Uneven lengths, 1, 10, 73, 121, 64, 58 and so on, move the run boundaries about. The last
      // run starts at 1986 and is cut from 95 to 14 samples. Samples 300 and 301 fall inside the
      // run from 269 to 326.
      for (int start = 0; start < kLength; start += len, len = (len * 7 + 3) % 131) {
        const int m = std::min(len, kLength - start);
        // The block forms take one supply per run; the kernels a supply per sample.
        const bool perSample = form == RunForm::MonoKernel || form == RunForm::StereoKernel;
        for (int n = start; n < start + m; ++n) {
          // The reference must see the supply the tested form sees: the value at the run's start
          // for block forms, the sample's own for kernels.
          const T s = supplyAt(perSample ? n : start);
          for (int c = 0; c < 2; ++c) want[c][n] = ref->process(in[c][n], s, c);
        }
        T* g[2] = {got[0].data() + start, got[1].data() + start};
        switch (form) {
          case RunForm::MonoBlock:
            for (int c = 0; c < 2; ++c) run->process(g[c], m, supplyAt(start), c);
            break;
          case RunForm::StereoBlock:
            run->processStereo(g[0], g[1], m, supplyAt(start));
            break;
          case RunForm::MonoKernel:
            for (int c = 0; c < 2; ++c) {
              auto k = run->baseKernel(c);
              for (int n = 0; n < m; ++n) g[c][n] = k.step(g[c][n], supplyAt(start + n));
              // The kernel carries the running state while it steps, so it must be saved before
              // the next run asks for a new one; otherwise that run would continue from old state.
              run->save(k);
            }
            break;
          case RunForm::StereoKernel: {
            auto k = run->baseKernel(qelBoth{});
            for (int n = 0; n < m; ++n) {
              const qelPair<T> y = k.step(qelPair<T>::of(g[0][n], g[1][n]), qelPair<T>(supplyAt(start + n)));
              g[0][n] = y.lane0();
              g[1][n] = y.lane1();
            }
            run->save(k);
            break;
          }
        }
      }
      int mismatches = 0;
      for (int c = 0; c < 2; ++c)
        for (int n = 0; n < kLength; ++n) mismatches += !sameValue(got[c][n], want[c][n]);
      EXPECT_EQ(mismatches, 0);
      // No later run would reveal state lost at the end of the last one, so the stage's own fields
      // are compared directly.
      for (int c = 0; c < 2; ++c) {
        EXPECT_TRUE(sameValue(run->m_fFeedback[c], ref->m_fFeedback[c])) << c;
        EXPECT_TRUE(sameValue(run->m_outputFilter.y1[c], ref->m_outputFilter.y1[c])) << c;
        EXPECT_TRUE(sameValue(run->m_voicingPost.y2[c], ref->m_voicingPost.y2[c])) << c;
        EXPECT_TRUE(sameValue(run->m_voicingPre.x2[c], ref->m_voicingPre.x2[c])) << c;
      }
      EXPECT_EQ(run->m_bDcLatched, ref->m_bDcLatched);
      EXPECT_TRUE(sameBits(run->m_fDcLatch, ref->m_fDcLatch));
    }
  }
}
