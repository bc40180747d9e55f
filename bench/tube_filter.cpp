// Per-sample cost of the filter stage and the tube stage, in ns per sample.
// The filter steps are compared with a plain direct-form I biquad written here.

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

enum class TubeRoutine { Base, Twice, PushPull };

template <typename T, int P, TubeRoutine R>
void BM_Tube(benchmark::State& state) {
  // The double engine runs its modules at four times a 48 kHz host rate.
  const float fs = P == 1 ? 192000.0f : 48000.0f;
  auto t = std::make_unique<qelcTube3<T, P>>();
  qelTubeStageParams p;
  qelTubeDefaultParams(R == TubeRoutine::PushPull ? 15 : 1, p);
  t->setup(fs, &p);
  std::vector<T> in = testSignal<T>(), out(kBlock);
  for (auto _ : state) {
    for (int n = 0; n < kBlock; ++n) {
      const T x = in[n];
      if constexpr (R == TubeRoutine::Base) out[n] = t->process(x, static_cast<T>(0.9), 0);
      else if constexpr (R == TubeRoutine::Twice) out[n] = t->process2x(x, static_cast<T>(0.9), 0);
      else out[n] = t->processOutputStage(x * 20, -x * 20, static_cast<T>(0.9), 0);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  qelBenchPerSample(state);
}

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
