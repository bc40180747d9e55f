// Per-sample cost of the filter stage and the tube stage, in ns per sample.
// The filter steps are compared with a plain direct-form I biquad written here, and the
// tube stage with the bare one-sample feedback loop it cannot run faster than.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/tube/qelTubeTypes.h"
#include "dsp/tube/qelcTube3.h"

#include "qelBenchBlock.h"
#include "qelBenchPair.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kBlock = kQelBenchBlock;

template <typename T>
std::vector<T> testSignal() {
  return qelBenchTwoSines<T>(0.5, 0.05, 0.2, 0.31);
}

// A plain direct-form I biquad on locals, the reference of the member-filter goals.
template <typename T>
struct PlainBiquad {
  T b0, b1, b2, a1, a2;
  T x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  explicit PlainBiquad(const qelcGenfilter<T, sizeof(T) == 8>& d) : b0(d.c0), b1(d.c1), b2(d.c2), a1(d.d1), a2(d.d2) {}
  // Out of line, so every benchmark measures against the same code.
  __attribute__((noinline)) void run(const T* in, T* out) {
    T lx1 = x1, lx2 = x2, ly1 = y1, ly2 = y2;
    for (int n = 0; n < kBlock; ++n) {
      const T x = in[n];
      const T y = b0 * x + b1 * lx1 + b2 * lx2 - a1 * ly1 - a2 * ly2;
      lx2 = lx1;
      lx1 = x;
      ly2 = ly1;
      ly1 = y;
      out[n] = y;
    }
    x1 = lx1, x2 = lx2, y1 = ly1, y2 = ly2;
  }
};

template <typename T>
void BM_ReferenceBiquad(benchmark::State& state) {
  qelcGenfilter<T, sizeof(T) == 8> design;
  design.setLowpass(48000, 2000, static_cast<T>(0.7));
  PlainBiquad<T> plain(design);
  std::vector<T> in = testSignal<T>(), out(kBlock);
  for (auto _ : state) {
    plain.run(in.data(), out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  qelBenchPerSample(state);
}

// Eight plain biquads in series over the block: the reference of the eight-band equalisers
// (per sample of one channel).
template <typename T>
void BM_ReferenceBiquadEight(benchmark::State& state) {
  qelcGenfilter<T, sizeof(T) == 8> design;
  design.setPeaking(48000, 1000, 6, static_cast<T>(0.7));
  std::vector<PlainBiquad<T>> plain(8, PlainBiquad<T>(design));
  std::vector<T> in = testSignal<T>(), out(kBlock);
  for (auto _ : state) {
    plain[0].run(in.data(), out.data());
    for (int k = 1; k < 8; ++k) plain[static_cast<size_t>(k)].run(out.data(), out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  qelBenchPerSample(state);
}

template <typename T, int P>
void BM_GenfilterBiquad(benchmark::State& state) {
  qelcGenfilter<T, P> f;
  f.setLowpass(48000, 2000, static_cast<T>(0.7));
  std::vector<T> in = testSignal<T>(), out(kBlock);
  for (auto _ : state) {
    for (int n = 0; n < kBlock; ++n) out[n] = f.processBiquad(in[n], 0);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  qelBenchPerSample(state);
}

template <typename T, int P>
void BM_GenfilterFirstOrder(benchmark::State& state) {
  qelcGenfilter<T, P> f;
  f.setLowpass(48000, 2000, static_cast<T>(0.7));
  std::vector<T> in = testSignal<T>(), out(kBlock);
  for (auto _ : state) {
    for (int n = 0; n < kBlock; ++n) out[n] = f.processFirstOrder(in[n], 0);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  qelBenchPerSample(state);
}

// How modules hold their filters: a member of a heap object that writes a buffer it owns
// (allocated apart, so the compiler cannot tell that the buffer and the filter never overlap).
template <typename T, int P>
struct FilterOwner {
  qelcGenfilter<T, P> filter;
  std::vector<T> buffer = std::vector<T>(kBlock);
};

enum class MemberRun { PerSampleCall, Block, Kernel };

// A member filter against the plain loop, timed in turns in one run; the goal is a ratio of at most 1.2.
// PerSampleCall shows what the block forms and kernels avoid.
template <typename T, int P, MemberRun R>
void BM_MemberBiquadVsPlain(benchmark::State& state) {
  auto owner = std::make_unique<FilterOwner<T, P>>();
  owner->filter.setLowpass(48000, 2000, static_cast<T>(0.7));
  PlainBiquad<T> plain(owner->filter);
  const std::vector<T> in = testSignal<T>();
  std::vector<T> out(kBlock);
  FilterOwner<T, P>* o = owner.get();
  constexpr const char* kNotes[] = {"member biquad, per-sample calls (what the runs replace)",
                                    "member biquad, block form vs plain loop",
                                    "member biquad, kernel in the caller's loop vs plain loop"};
  const char* note = kNotes[static_cast<int>(R)];
  qelBenchPaired(
      state,
      [&] {
        T* buffer = o->buffer.data();
        if constexpr (R == MemberRun::PerSampleCall) {
          for (int n = 0; n < kBlock; ++n) buffer[n] = o->filter.processBiquad(in[n], 0);
        } else if constexpr (R == MemberRun::Block) {
          o->filter.processBiquad(in.data(), buffer, kBlock, 0);
        } else {
          auto k = o->filter.biquadKernel(0);
          for (int n = 0; n < kBlock; ++n) buffer[n] = k.step(in[n]);
          o->filter.save(k, 0);
        }
        benchmark::DoNotOptimize(buffer);
      },
      [&] { plain.run(in.data(), out.data()); }, 1.2, kBlock, note);
}

// The stereo routines run both channels in one call; Channels = 2 with the others runs
// the one-channel routine on channel 0 and then channel 1.
enum class TubeRoutine { Base, Twice, PushPull, BaseStereo, TwiceStereo, PushPullStereo };

template <typename T, int P, TubeRoutine R, int Channels = 1>
void BM_Tube(benchmark::State& state) {
  // The double engine runs its modules at four times a 48 kHz host rate.
  const float fs = P == 1 ? 192000.0f : 48000.0f;
  auto t = std::make_unique<qelcTube3<T, P>>();
  qelTubeStageParams p;
  qelTubeDefaultParams(R == TubeRoutine::PushPull || R == TubeRoutine::PushPullStereo ? 15 : 1, p);
  t->setup(fs, &p);
  std::vector<T> in = testSignal<T>(), out(kBlock);
  for (auto _ : state) {
    for (int n = 0; n < kBlock; ++n) {
      const T x = in[n];
      T sum = 0;
      if constexpr (R == TubeRoutine::PushPullStereo) {
        const T first[2] = {x * 20, x * 10};
        const T second[2] = {-x * 20, -x * 10};
        T y[2];
        t->processOutputStageStereo(first, second, static_cast<T>(0.9), y);
        out[n] = y[0] + y[1];
        continue;
      }
      if constexpr (R == TubeRoutine::BaseStereo || R == TubeRoutine::TwiceStereo) {
        T left = x, right = x * static_cast<T>(0.5);
        if constexpr (R == TubeRoutine::BaseStereo) t->processStereo(left, right, static_cast<T>(0.9));
        else t->process2xStereo(left, right, static_cast<T>(0.9));
        out[n] = left + right;
        continue;
      }
      for (int c = 0; c < Channels; ++c) {
        if constexpr (R == TubeRoutine::Base) sum += t->process(x, static_cast<T>(0.9), c);
        else if constexpr (R == TubeRoutine::Twice) sum += t->process2x(x, static_cast<T>(0.9), c);
        else sum += t->processOutputStage(x * 20, -x * 20, static_cast<T>(0.9), c);
      }
      out[n] = sum;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  qelBenchPerSample(state, Channels);
}

// The least a tube stage must do in series per sample: a table read at the input minus the
// fed-back value, linear interpolation, two first-order sections, fed back to the next
// sample. No second row, grid current, flushing or voicing: the floor of the stage's
// one-sample feedback loop, which no reordering of the rest can go below.
template <typename T>
struct ReferenceFeedbackLoop {
  static constexpr int kPoints = 4096;
  std::vector<T> table = std::vector<T>(kPoints + 1);
  T fb = 0, lx = 0, ly = 0, hx = 0, hy = 0;
  ReferenceFeedbackLoop() {
    for (int i = 0; i <= kPoints; ++i) table[i] = static_cast<T>(std::tanh((i - 2048) / 512.0));
  }
  // Out of line, so every benchmark measures against the same code.
  __attribute__((noinline)) void run(const T* in, T* out) {
    const T start = -4, invStep = 512, b0 = static_cast<T>(0.1), p1 = static_cast<T>(0.9);
    const T* t = table.data();
    T f0 = fb, lx0 = lx, ly0 = ly, hx0 = hx, hy0 = hy;
    for (int n = 0; n < kBlock; ++n) {
      const T u = (in[n] - f0 - start) * invStep;
      const int i = static_cast<int>(u);
      const T f = u - static_cast<T>(i);
      const T y = (1 - f) * t[i] + f * t[i + 1];
      const T l = b0 * y + b0 * lx0 + p1 * ly0;
      lx0 = y;
      ly0 = l;
      const T h = b0 * l - b0 * hx0 + p1 * hy0;
      hx0 = l;
      hy0 = h;
      f0 = h;
      out[n] = y;
    }
    fb = f0, lx = lx0, ly = ly0, hx = hx0, hy = hy0;
  }
};

template <typename T>
void BM_ReferenceFeedbackLoop(benchmark::State& state) {
  ReferenceFeedbackLoop<T> loop;
  std::vector<T> in = testSignal<T>(), out(kBlock);
  for (auto _ : state) {
    loop.run(in.data(), out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  qelBenchPerSample(state);
}

// A stage held on the heap, as models hold theirs, writing a buffer of its own.
template <typename T, int P>
struct TubeOwner {
  qelcTube3<T, P> stage;
  std::vector<T> left = std::vector<T>(kBlock), right = std::vector<T>(kBlock);
  explicit TubeOwner(int tubeType) {
    // The double engine runs its modules at four times a 48 kHz host rate.
    qelTubeStageParams p;
    qelTubeDefaultParams(tubeType, p);
    stage.setup(P == 1 ? 192000.0f : 48000.0f, &p);
  }
};

enum class TubeRun { PerSampleCall, Block, Kernel };

// One channel of the base-rate routine: per-sample calls, the block form, or a kernel stepped
// in the caller's loop.
template <typename T, int P, TubeRun R>
void tubeOneChannel(TubeOwner<T, P>& o, const std::vector<T>& in) {
  const T supply = static_cast<T>(0.9);
  T* out = o.left.data();
  if constexpr (R == TubeRun::PerSampleCall) {
    for (int n = 0; n < kBlock; ++n) out[n] = o.stage.process(in[n], supply, 0);
  } else if constexpr (R == TubeRun::Block) {
    std::copy(in.begin(), in.end(), out);
    o.stage.process(out, kBlock, supply, 0);
  } else {
    auto k = o.stage.baseKernel(0);
    for (int n = 0; n < kBlock; ++n) out[n] = k.step(in[n], supply);
    o.stage.save(k);
  }
  benchmark::DoNotOptimize(out);
}

// The goal: one channel at most 1.25 times the reference feedback loop.
template <typename T, int P, TubeRun R>
void BM_TubeOneChannelVsReference(benchmark::State& state) {
  auto owner = std::make_unique<TubeOwner<T, P>>(1);
  ReferenceFeedbackLoop<T> loop;
  const std::vector<T> in = testSignal<T>();
  std::vector<T> out(kBlock);
  constexpr const char* kNotes[] = {"tube one channel, per-sample calls vs feedback loop",
                                    "tube one channel, block form vs feedback loop",
                                    "tube one channel, kernel in the caller's loop vs feedback loop"};
  const char* note = kNotes[static_cast<int>(R)];
  qelBenchPaired(
      state, [&] { tubeOneChannel<T, P, R>(*owner, in); }, [&] { loop.run(in.data(), out.data()); }, 1.25, kBlock,
      note);
}

// The goal: both channels side by side at most 0.65 times one channel, per channel-sample.
template <typename T, int P, TubeRun R>
void BM_TubeStereoVsOneChannel(benchmark::State& state) {
  auto mono = std::make_unique<TubeOwner<T, P>>(1);
  auto stereo = std::make_unique<TubeOwner<T, P>>(1);
  const std::vector<T> in = testSignal<T>();
  TubeOwner<T, P>* o = stereo.get();
  constexpr const char* kNotes[] = {"tube both channels per channel-sample, per-sample calls",
                                    "tube both channels per channel-sample, block forms",
                                    "tube both channels per channel-sample, kernels"};
  const char* note = kNotes[static_cast<int>(R)];
  // Both sides cover two blocks of channel-samples: one stereo block against two mono blocks.
  qelBenchPaired(
      state,
      [&] {
        const T supply = static_cast<T>(0.9);
        T* l = o->left.data();
        T* r = o->right.data();
        if constexpr (R == TubeRun::PerSampleCall) {
          for (int n = 0; n < kBlock; ++n) {
            T a = in[n], b = in[n] * static_cast<T>(0.5);
            o->stage.processStereo(a, b, supply);
            l[n] = a;
            r[n] = b;
          }
        } else if constexpr (R == TubeRun::Block) {
          for (int n = 0; n < kBlock; ++n) {
            l[n] = in[n];
            r[n] = in[n] * static_cast<T>(0.5);
          }
          o->stage.processStereo(l, r, kBlock, supply);
        } else {
          auto k = o->stage.baseKernel(qelBoth{});
          const qelPair<T> s(supply);
          for (int n = 0; n < kBlock; ++n) {
            const qelPair<T> y = k.step(qelPair<T>::of(in[n], in[n] * static_cast<T>(0.5)), s);
            l[n] = y.lane0();
            r[n] = y.lane1();
          }
          o->stage.save(k);
        }
        benchmark::DoNotOptimize(l);
        benchmark::DoNotOptimize(r);
      },
      [&] {
        tubeOneChannel<T, P, R>(*mono, in);
        tubeOneChannel<T, P, R>(*mono, in);
      },
      0.65, 2 * kBlock, note);
}

BENCHMARK(BM_ReferenceFeedbackLoop<float>);
BENCHMARK(BM_ReferenceFeedbackLoop<double>);

}  // namespace

BENCHMARK(BM_ReferenceBiquad<float>);
BENCHMARK(BM_GenfilterBiquad<float, 0>);
BENCHMARK(BM_ReferenceBiquad<double>);
BENCHMARK(BM_ReferenceBiquadEight<float>);
BENCHMARK(BM_ReferenceBiquadEight<double>);
BENCHMARK(BM_GenfilterBiquad<double, 1>);
BENCHMARK(BM_MemberBiquadVsPlain<float, 0, MemberRun::PerSampleCall>);
BENCHMARK(BM_MemberBiquadVsPlain<float, 0, MemberRun::Block>);
BENCHMARK(BM_MemberBiquadVsPlain<float, 0, MemberRun::Kernel>);
BENCHMARK(BM_MemberBiquadVsPlain<double, 1, MemberRun::PerSampleCall>);
BENCHMARK(BM_MemberBiquadVsPlain<double, 1, MemberRun::Block>);
BENCHMARK(BM_MemberBiquadVsPlain<double, 1, MemberRun::Kernel>);
BENCHMARK(BM_GenfilterFirstOrder<float, 0>);
BENCHMARK(BM_GenfilterFirstOrder<double, 1>);
BENCHMARK(BM_TubeOneChannelVsReference<float, 0, TubeRun::PerSampleCall>);
BENCHMARK(BM_TubeOneChannelVsReference<float, 0, TubeRun::Block>);
BENCHMARK(BM_TubeOneChannelVsReference<float, 0, TubeRun::Kernel>);
BENCHMARK(BM_TubeOneChannelVsReference<double, 1, TubeRun::PerSampleCall>);
BENCHMARK(BM_TubeOneChannelVsReference<double, 1, TubeRun::Block>);
BENCHMARK(BM_TubeOneChannelVsReference<double, 1, TubeRun::Kernel>);
BENCHMARK(BM_TubeStereoVsOneChannel<float, 0, TubeRun::PerSampleCall>);
BENCHMARK(BM_TubeStereoVsOneChannel<float, 0, TubeRun::Block>);
BENCHMARK(BM_TubeStereoVsOneChannel<float, 0, TubeRun::Kernel>);
BENCHMARK(BM_TubeStereoVsOneChannel<double, 1, TubeRun::PerSampleCall>);
BENCHMARK(BM_TubeStereoVsOneChannel<double, 1, TubeRun::Block>);
BENCHMARK(BM_TubeStereoVsOneChannel<double, 1, TubeRun::Kernel>);
BENCHMARK(BM_Tube<float, 0, TubeRoutine::Base>);
BENCHMARK(BM_Tube<double, 1, TubeRoutine::Base>);
BENCHMARK(BM_Tube<float, 0, TubeRoutine::Twice>);
BENCHMARK(BM_Tube<double, 1, TubeRoutine::Twice>);
BENCHMARK(BM_Tube<float, 0, TubeRoutine::PushPull>);
BENCHMARK(BM_Tube<double, 1, TubeRoutine::PushPull>);
BENCHMARK(BM_Tube<float, 0, TubeRoutine::Base, 2>);
BENCHMARK(BM_Tube<double, 1, TubeRoutine::Base, 2>);
BENCHMARK(BM_Tube<float, 0, TubeRoutine::Twice, 2>);
BENCHMARK(BM_Tube<double, 1, TubeRoutine::Twice, 2>);
BENCHMARK(BM_Tube<float, 0, TubeRoutine::PushPull, 2>);
BENCHMARK(BM_Tube<double, 1, TubeRoutine::PushPull, 2>);
BENCHMARK(BM_Tube<float, 0, TubeRoutine::BaseStereo, 2>);
BENCHMARK(BM_Tube<double, 1, TubeRoutine::BaseStereo, 2>);
BENCHMARK(BM_Tube<float, 0, TubeRoutine::TwiceStereo, 2>);
BENCHMARK(BM_Tube<double, 1, TubeRoutine::TwiceStereo, 2>);
BENCHMARK(BM_Tube<float, 0, TubeRoutine::PushPullStereo, 2>);
BENCHMARK(BM_Tube<double, 1, TubeRoutine::PushPullStereo, 2>);
