// The plug-in host module with the stereo gain test plug-in loaded, at 48 kHz, block 128,
// stereo: in the float engine the plug-in works in the module's block; in the double
// engine the module adds its 4x rate change and the float copies. Per host sample (ns).

#include "modules/vsthost/vsthost.h"
#include "support/qelTestEngine.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr float kHostRate = 48000.0f;
constexpr int32_t kHostBlock = 128;

template <typename T, int P>
void runHost(benchmark::State& state) {
  qelTestEngine engine;
  engine.sampleRate = P == 0 ? kHostRate : 4 * kHostRate;
  vsthost<T, P> module(engine);
  if (!module.host().loadPlugin(std::string(QEL_TEST_PLUGIN_DIR) + "/gain.so")) {
    state.SkipWithError("the gain test plug-in did not load");
    return;
  }
  module.prepare();
  const int32_t frames = P == 0 ? kHostBlock : 4 * kHostBlock;
  qelAlignedBuffer<T> block[2];
  block[0].allocate(frames);
  block[1].allocate(frames);
  T phase = 0;
  for (auto _ : state) {
    for (int32_t i = 0; i < frames; ++i) {
      phase += static_cast<T>(0.01);
      block[0].pData[i] = block[1].pData[i] = static_cast<T>(0.1) * (phase - static_cast<T>(static_cast<int>(phase)));
    }
    module.process(block, frames, 2);
    benchmark::DoNotOptimize(block[0].pData[frames - 1]);
  }
  const double samples = static_cast<double>(state.iterations()) * kHostBlock;
  state.counters["per_sample"] = benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(runHost<float, 0>)->Name("VSThost/gain/float");
BENCHMARK(runHost<double, 1>)->Name("VSThost/gain/double");

}  // namespace
