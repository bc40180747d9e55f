// The cabinet module with the shipped "Default 4x12.ewav", in ns per host sample at
// 48 kHz with blocks of 128 host frames: the float engine (module at 48 kHz) and the
// double engine (module at 192 kHz); its convolution alone (direct head, partitioned
// tail, no latency); and zita-convolver (single precision, one block of latency) running
// the impulse each engine's module prepared. Denormals are flushed as on the audio thread.

#include "framework/qelAppPaths.h"
#include "modules/cabinet/convolver.h"
#include "support/qelPluckedString.h"
#include "support/qelTestEngine.h"

#include <benchmark/benchmark.h>
#include <zita-convolver.h>

#include <xmmintrin.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr float kHostRate = 48000.0f;
constexpr int32_t kHostBlock = 128;


// A prepared cabinet module of one precision at the engine's internal rate.
// A prepared cabinet module at the internal rate of an engine of its precision: the host
// rate in the float engine, four times it in the double engine.
template <typename T, int P>
struct Cabinet {
  static constexpr int32_t kFactor = P == 1 ? 4 : 1;
  static constexpr int32_t kFrames = kHostBlock * kFactor;  // module frames per host block
  qelTestEngine engine;
  std::unique_ptr<convolver<T, P>> module;
  Cabinet() {
    _mm_setcsr(_mm_getcsr() | 0x8040);  // flush-to-zero and denormals-are-zero, as on the audio thread
    qelSetInstallationDir(QEL_SOURCE_DIR);
    qelSetDataDir("data");
    engine.sampleRate = kHostRate * kFactor;
    module = std::make_unique<convolver<T, P>>(engine);
    module->resetChannels();
    module->prepare();
  }
};

template <typename T>
std::vector<T> diBlock(int32_t frames, double rate) {
  const std::vector<double> di = qelPluckedStringDI(frames, rate);
  return std::vector<T>(di.begin(), di.end());
}

void perHostSample(benchmark::State& state) {
  const double hostSamples = static_cast<double>(state.iterations()) * kHostBlock;
  state.counters["per_host_sample"] =
      benchmark::Counter(hostSamples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The whole module: convolution, speaker stage and shelves.
template <typename T, int P>
void BM_Cabinet(benchmark::State& state) {
  Cabinet<T, P> cab;
  convolver<T, P>* m = cab.module.get();
  state.counters["taps"] = m->impulse()->m_iLength;
  const int32_t frames = cab.kFrames;
  const std::vector<T> di = diBlock<T>(frames * 64, cab.engine.sampleRate);
  qelAlignedBuffer<T> block[2];
  block[0].allocate(frames);
  block[1].allocate(frames);
  size_t at = 0;
  for (auto _ : state) {
    std::copy(di.begin() + static_cast<std::ptrdiff_t>(at), di.begin() + static_cast<std::ptrdiff_t>(at + frames),
              block[0].pData);
    m->process(block, frames, 1);
    benchmark::DoNotOptimize(block[0].pData);
    at = (at + frames) % di.size();
  }
  perHostSample(state);
}

// The convolution alone (direct head and partitioned tail).
template <typename T, int P>
void BM_CabinetConvolutionOnly(benchmark::State& state) {
  Cabinet<T, P> cab;
  auto* conv = const_cast<qelcConvolver<T, P>*>(cab.module->impulse());
  const int32_t frames = cab.kFrames;
  const std::vector<T> x = diBlock<T>(frames, cab.engine.sampleRate);
  std::vector<T> y(static_cast<size_t>(frames));
  for (auto _ : state) {
    std::copy(x.begin(), x.end(), y.begin());
    conv->processBlock(y.data(), frames, 0);
    benchmark::DoNotOptimize(y.data());
  }
  perHostSample(state);
}

// zita-convolver with the impulse our module prepared (taps in time order).
template <typename T, int P>
void BM_ZitaSameImpulse(benchmark::State& state) {
  Cabinet<T, P> cab;
  constexpr int32_t Factor = Cabinet<T, P>::kFactor;
  const qelcConvolver<T, P>* conv = cab.module->impulse();
  const int32_t taps = conv->m_iLength;
  std::vector<float> h(static_cast<size_t>(taps));
  for (int32_t d = 0; d < taps; ++d) h[d] = static_cast<float>(conv->m_pImpulse[0][taps - 1 - d]);
  const uint32_t frames = kHostBlock * Factor;
  Convproc zita;
  zita.set_options(Convproc::OPT_VECTOR_MODE);
  if (zita.configure(1, 1, static_cast<uint32_t>(taps), frames, frames, frames, 0.0f) != 0) {
    state.SkipWithError("zita-convolver configure failed");
    return;
  }
  zita.impdata_create(0, 0, 1, h.data(), 0, taps);
  zita.start_process(0, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // its threads start late
  const std::vector<float> x = diBlock<float>(static_cast<int32_t>(frames), kHostRate * Factor);
  state.counters["taps"] = taps;
  for (auto _ : state) {
    std::copy(x.begin(), x.end(), zita.inpdata(0));
    zita.process(true);
    benchmark::DoNotOptimize(zita.outdata(0));
  }
  zita.stop_process();
  zita.cleanup();
  perHostSample(state);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Cabinet, float, 0);
BENCHMARK_TEMPLATE(BM_Cabinet, double, 1);
BENCHMARK_TEMPLATE(BM_CabinetConvolutionOnly, float, 0);
BENCHMARK_TEMPLATE(BM_CabinetConvolutionOnly, double, 1);
BENCHMARK_TEMPLATE(BM_ZitaSameImpulse, float, 0);
BENCHMARK_TEMPLATE(BM_ZitaSameImpulse, double, 1);
