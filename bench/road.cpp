// The processing road's own cost: the block entry with an empty chain and with one
// module that passes its block through, float and double engine (the double one with
// its 4x resampling), at 48 kHz. Reported per host sample (ns) and as the share of the
// real-time budget of one core ("rt_share": 1.0 = the whole core).

#include "engine/KeloNative_jyx.h"
#include "framework/qelcModuleCore.h"
#include "platform/qelProduct.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 48000.0;

// A module that leaves its block as it is.
template <typename T, int P>
class BenchPassThrough : public qelcModuleCore<T, P> {
 public:
  using qelcModuleCore<T, P>::qelcModuleCore;
  const char* getTypeName() override { return "bench_pass"; }
  int32_t getCategory() override { return 6; }
  int32_t OnSetPreset(const uint8_t*, int32_t) override { return 1; }
  int32_t getChunkSize() override { return 0; }
};

// Keeps the engine's options and log out of the user's data directory.
void useScratchDataDir() {
  static const std::string dir = [] {
    const auto path = std::filesystem::temp_directory_path() / "qel_bench_road";
    std::filesystem::create_directories(path);
    return path.string();
  }();
  setenv(qelProduct::kDataDirEnv, dir.c_str(), 1);
}

template <typename T, int P>
void BM_Road(benchmark::State& state) {
  useScratchDataDir();
  const int32_t frames = static_cast<int32_t>(state.range(0));
  const bool withModule = state.range(1) != 0;
  auto engine = std::make_unique<KeloNative_jyx<T, P>>(nullptr);
  if (withModule) engine->insertModuleAt(new BenchPassThrough<T, P>(*engine), 0);
  engine->setChannels(2);
  engine->setExternalSampleRate(static_cast<float>(kRate));
  engine->prepareProcessing();
  engine->setOutputLimiter(true);

  std::vector<float> inL(frames), inR(frames), outL(frames), outR(frames);
  for (int32_t i = 0; i < frames; ++i) {
    inL[i] = 0.25f * static_cast<float>((i * 7919) % 200 - 100) / 100.0f;
    inR[i] = -inL[i];
  }
  float* in[2] = {inL.data(), inR.data()};
  float* out[2] = {outL.data(), outR.data()};
  // Past the restart ramps and the modules' start ramps: the steady state.
  for (int k = 0; k < 2 * 48000 / frames + 8; ++k) engine->processReplacing(in, out, frames);

  for (auto _ : state) {
    engine->processReplacing(in, out, frames);
    benchmark::DoNotOptimize(outL.data());
    benchmark::ClobberMemory();
  }
  const double samples = static_cast<double>(state.iterations()) * frames;
  state.SetItemsProcessed(static_cast<int64_t>(samples));
  // Per host sample (stereo frame): seconds per iteration / frames.
  state.counters["ns_per_sample"] = benchmark::Counter(samples * 1e-9, benchmark::Counter::kIsRate |
                                                                          benchmark::Counter::kInvert);
  // One second of audio is kRate samples: the share of a core it costs.
  state.counters["rt_share"] =
      benchmark::Counter(samples / kRate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Args(benchmark::internal::Benchmark* b) {
  for (int64_t module : {0, 1})
    for (int64_t frames : {64, 256, 1024}) b->Args({frames, module});
  b->ArgNames({"frames", "module"});
}

BENCHMARK(BM_Road<float, 0>)->Apply(Args);
BENCHMARK(BM_Road<double, 1>)->Apply(Args);

}  // namespace
