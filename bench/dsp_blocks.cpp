// Per-sample cost of the building blocks that run inside the modules' sample loops.

#include "dsp/chorus/qelcChorus.h"
#include "dsp/compressor/qelCompressorRMS.h"
#include "dsp/reverb/qelcReverbchannel.h"
#include "dsp/tonestack/qelcTonestack.h"
#include "dsp/transformer/qelcTransformer.h"

#include "qelBenchBlock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Samples handled per benchmark iteration. Each timed loop below reads x[0] up to x[kBlock - 1],
// so the test signal must hold at least this many samples.
constexpr int kBlock = kQelBenchBlock;

// Called before the timed loop in each benchmark, so generating the input adds nothing to the
// measured time.
template <typename T>
std::vector<T> testSignal() {
  return qelBenchTwoSines<T>(0.3, 0.031, 0.1, 0.47);
}

// The RMS compressor core's per-sample step alone (one square root, logarithm, exponential).
template <typename T, int P>
void BM_CompressorRmsGain(benchmark::State& state) {
  qelCompressorRMS<T, P> c;
  c.setSampleRate(T(48000));
  c.setThreshold(T(-24));
  c.setSlope(T(0.25));
  // Runs once, ahead of the loop: later iterations carry on from the state the last one left,
  // while the input starts again at x[0].
  c.resetState();
  const auto x = testSignal<T>();
  for (auto _ : state) {
    // Summing the outputs and handing the sum to DoNotOptimize keeps the compiler from dropping
    // the per-sample calls as unused work.
    T acc = 0;
    for (int n = 0; n < kBlock; ++n) acc += c.computeGain(x[n], x[n]);
    benchmark::DoNotOptimize(acc);
  }
  qelBenchPerSample(state);
}

template <typename T, int P>
void BM_ReverbTank(benchmark::State& state) {
  qelcReverbchannel<T, P> ch;
  // Tank and voice are both set up for 48 kHz before the first process call, outside the timing.
  ch.setupTank(T(48000), T(2.5), T(1));
  const qelVoiceParams voice{1.2f, 5.0f, {}};
  ch.voice.setup(T(48000), &voice);
  const auto x = testSignal<T>();
  for (auto _ : state) {
    T acc = 0;
    for (int n = 0; n < kBlock; ++n) acc += ch.process(x[n], 6, 3, true);
    benchmark::DoNotOptimize(acc);
  }
  qelBenchPerSample(state);
}

template <typename T, int P>
void BM_Tonestack(benchmark::State& state) {
  qelcTonestack<T, P> ts;
  qelTonestackSettings s;
  // Zeroes the fields not assigned below, which would otherwise hold indeterminate values in this
  // local struct.
  std::memset(&s, 0, sizeof s);
  s.fBass = s.fMid = s.fTreble = 5;
  // The stack type is the benchmark's argument, 0 or 16 as registered at the end, so one body
  // times both layouts.
  s.iType = static_cast<int32_t>(state.range(0));
  ts.prepare(T(48000), s);
  const auto x = testSignal<T>();
  for (auto _ : state) {
    T acc = 0;
    for (int n = 0; n < kBlock; ++n) acc += ts.process(x[n], 0);
    benchmark::DoNotOptimize(acc);
  }
  qelBenchPerSample(state);
}

template <typename T, int P>
void BM_Transformer(benchmark::State& state) {
  qelcTransformer<T, P> tr;
  tr.setup(T(48000), qelTransformerSettings{3, 10, 12000, 0.05f, -1, 0.0003f}, false, 0.5f);
  const auto x = testSignal<T>();
  for (auto _ : state) {
    T acc = 0;
    for (int n = 0; n < kBlock; ++n) acc += tr.process(x[n], 0, T(0.9), nullptr);
    benchmark::DoNotOptimize(acc);
  }
  qelBenchPerSample(state);
}

template <typename T, int P>
void BM_Chorus(benchmark::State& state) {
  const qelChorusVoiceSettings s = qelChorusVoiceSettings::defaults();
  qelcChorus<T, P> voice;
  voice.setup(48000, &s, 0);
  const auto x = testSignal<T>();
  for (auto _ : state) {
    T acc = 0;
    // This call takes the input sample alone; everything else was fixed in setup.
    for (int n = 0; n < kBlock; ++n) acc += voice.processSample(x[n]);
    benchmark::DoNotOptimize(acc);
  }
  qelBenchPerSample(state);
}

// Both precisions run at 48 kHz here, so a float and double pair compares the cost per sample at
// equal rates, without the fourfold rate of the double engine.
BENCHMARK_TEMPLATE(BM_CompressorRmsGain, float, 0);
BENCHMARK_TEMPLATE(BM_CompressorRmsGain, double, 1);
BENCHMARK_TEMPLATE(BM_ReverbTank, float, 0);
BENCHMARK_TEMPLATE(BM_ReverbTank, double, 1);
// Parallel British stack (3 sections) and the band split (4 sections).
BENCHMARK_TEMPLATE(BM_Tonestack, float, 0)->Arg(0)->Arg(16);
// Each Arg registers a separate run, so this line yields two results.
BENCHMARK_TEMPLATE(BM_Tonestack, double, 1)->Arg(0)->Arg(16);
BENCHMARK_TEMPLATE(BM_Transformer, float, 0);
BENCHMARK_TEMPLATE(BM_Transformer, double, 1);
BENCHMARK_TEMPLATE(BM_Chorus, float, 0);
BENCHMARK_TEMPLATE(BM_Chorus, double, 1);

}  // namespace
