// Per-sample cost of the filter stage and the tube stage, in ns per sample.
// The filter steps are compared with a plain direct-form I biquad written here, and the
// tube stage with the bare one-sample feedback loop it cannot run faster than.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/tube/qelTubeTypes.h"
#include "dsp/tube/qelcTube3.h"

#include "qelBenchBlock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kBlock = kQelBenchBlock;

template <typename T>
std::vector<T> testSignal() {
  return qelBenchTwoSines<T>(0.5, 0.05, 0.2, 0.31);
}

template <typename T>
void BM_ReferenceBiquad(benchmark::State& state) {
  qelcGenfilter<T, sizeof(T) == 8> design;
  design.setLowpass(48000, 2000, static_cast<T>(0.7));
  const T b0 = design.c0, b1 = design.c1, b2 = design.c2, a1 = design.d1, a2 = design.d2;
  std::vector<T> in = testSignal<T>(), out(kBlock);
  T x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (auto _ : state) {
    for (int n = 0; n < kBlock; ++n) {
      const T x = in[n];
      const T y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      out[n] = y;
    }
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
void BM_ReferenceFeedbackLoop(benchmark::State& state) {
  constexpr int kPoints = 4096;
  std::vector<T> table(kPoints + 1);
  for (int i = 0; i <= kPoints; ++i) table[i] = static_cast<T>(std::tanh((i - 2048) / 512.0));
  const T start = -4, invStep = 512, b0 = static_cast<T>(0.1), p1 = static_cast<T>(0.9);
  std::vector<T> in = testSignal<T>(), out(kBlock);
  T fb = 0, lx = 0, ly = 0, hx = 0, hy = 0;
  for (auto _ : state) {
    for (int n = 0; n < kBlock; ++n) {
      const T u = (in[n] - fb - start) * invStep;
      const int i = static_cast<int>(u);
      const T f = u - static_cast<T>(i);
      const T y = (1 - f) * table[i] + f * table[i + 1];
      const T l = b0 * y + b0 * lx + p1 * ly;
      lx = y;
      ly = l;
      const T h = b0 * l - b0 * hx + p1 * hy;
      hx = l;
      hy = h;
      fb = h;
      out[n] = y;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  qelBenchPerSample(state);
}
BENCHMARK(BM_ReferenceFeedbackLoop<float>);
BENCHMARK(BM_ReferenceFeedbackLoop<double>);

}  // namespace

BENCHMARK(BM_ReferenceBiquad<float>);
BENCHMARK(BM_GenfilterBiquad<float, 0>);
BENCHMARK(BM_ReferenceBiquad<double>);
BENCHMARK(BM_GenfilterBiquad<double, 1>);
BENCHMARK(BM_GenfilterFirstOrder<float, 0>);
BENCHMARK(BM_GenfilterFirstOrder<double, 1>);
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
