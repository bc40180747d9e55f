// The cabinet module with the shipped "Default 4x12.ewav", in ns per host sample at
// 48 kHz with blocks of 128 host frames: the float engine (module at 48 kHz) and the
// double engine (module at 192 kHz), beside zita-convolver running the same prepared
// impulse (its partitioned FFT with one block of latency, where ours has none), and our
// convolution alone. Denormals are flushed as on the audio thread.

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
template <typename T, int P>
std::unique_ptr<convolver<T, P>> cabinet(qelTestEngine& engine) {
  _mm_setcsr(_mm_getcsr() | 0x8040);  // flush-to-zero and denormals-are-zero, as on the audio thread
  qelSetInstallationDir(QEL_SOURCE_DIR);
  qelSetDataDir("data");
  auto m = std::make_unique<convolver<T, P>>(engine);
  m->resetChannels();
  m->prepare();
  return m;
}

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
  const int32_t factor = P == 1 ? 4 : 1;
  qelTestEngine engine;
  engine.sampleRate = kHostRate * static_cast<float>(factor);
  auto m = cabinet<T, P>(engine);
  state.counters["taps"] = m->impulse()->m_iLength;
  const int32_t frames = kHostBlock * factor;
  const std::vector<T> di = diBlock<T>(frames * 64, kHostRate * factor);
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

// The direct convolution alone, the part the split would replace.
template <typename T, int P>
void BM_CabinetConvolutionOnly(benchmark::State& state) {
  const int32_t factor = P == 1 ? 4 : 1;
  qelTestEngine engine;
  engine.sampleRate = kHostRate * static_cast<float>(factor);
  auto m = cabinet<T, P>(engine);
  auto* conv = const_cast<qelcConvolver<T, P>*>(m->impulse());
  const int32_t frames = kHostBlock * factor;
  std::vector<T> x = diBlock<T>(frames, kHostRate * factor), y(static_cast<size_t>(frames));
  for (auto _ : state) {
    for (int32_t i = 0; i < frames; ++i) y[i] = conv->processSample(x[i], 0);
    benchmark::DoNotOptimize(y.data());
  }
  perHostSample(state);
}

// zita-convolver with the impulse our module prepared (taps in time order).
template <int Factor>
void BM_ZitaSameImpulse(benchmark::State& state) {
  qelTestEngine fast;
  fast.sampleRate = kHostRate * Factor;
  auto source = cabinet<float, 0>(fast);
  const qelcConvolver<float, 0>* conv = source->impulse();
  const int32_t taps = conv->m_iLength;
  std::vector<float> h(static_cast<size_t>(taps));
  for (int32_t d = 0; d < taps; ++d) h[d] = conv->m_pImpulse[0][taps - 1 - d];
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
BENCHMARK_TEMPLATE(BM_ZitaSameImpulse, 1);
BENCHMARK_TEMPLATE(BM_ZitaSameImpulse, 4);
