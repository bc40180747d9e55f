// FFT and convolution cost against the usual references, each pair timed in one run:
// FFTReal forward + inverse against FFTW's real transform pair of the same size (MEASURE
// plans), and the convolver's block path against zita-convolver (one uniform level of the
// same partition size, FFTW MEASURE option, run in the calling thread), in ns per output
// sample; direct convolution for scale. The kernels run on each vector path the
// processor has ("sse2", "avx"; both give the same bits).

#include "convolver/FFTReal.h"
#include "convolver/qelcFFTConvolver.h"
#include "convolver/qelSimdPath.h"

#include "qelBenchPair.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <zita-convolver.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

template <typename T>
std::vector<T> noise(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<T> v(n);
  for (T& x : v) x = static_cast<T>(dist(rng));
  return v;
}

template <typename T>
struct Fftw;

template <>
struct Fftw<float> {
  fftwf_plan forward, inverse;
  float *x, *y;
  fftwf_complex* f;
  explicit Fftw(int n) {
    x = fftwf_alloc_real(n);
    y = fftwf_alloc_real(n);
    f = fftwf_alloc_complex(n / 2 + 1);
    forward = fftwf_plan_dft_r2c_1d(n, x, f, FFTW_MEASURE);
    inverse = fftwf_plan_dft_c2r_1d(n, f, y, FFTW_MEASURE);
    std::vector<float> v = noise<float>(n, 1);
    std::copy(v.begin(), v.end(), x);
  }
  ~Fftw() {
    fftwf_destroy_plan(forward);
    fftwf_destroy_plan(inverse);
    fftwf_free(x);
    fftwf_free(y);
    fftwf_free(f);
  }
  void run() {
    fftwf_execute(forward);
    fftwf_execute(inverse);
  }
};

template <>
struct Fftw<double> {
  fftw_plan forward, inverse;
  double *x, *y;
  fftw_complex* f;
  explicit Fftw(int n) {
    x = fftw_alloc_real(n);
    y = fftw_alloc_real(n);
    f = fftw_alloc_complex(n / 2 + 1);
    forward = fftw_plan_dft_r2c_1d(n, x, f, FFTW_MEASURE);
    inverse = fftw_plan_dft_c2r_1d(n, f, y, FFTW_MEASURE);
    std::vector<double> v = noise<double>(n, 1);
    std::copy(v.begin(), v.end(), x);
  }
  ~Fftw() {
    fftw_destroy_plan(forward);
    fftw_destroy_plan(inverse);
    fftw_free(x);
    fftw_free(y);
    fftw_free(f);
  }
  void run() {
    fftw_execute(forward);
    fftw_execute(inverse);
  }
};

const char* pathName(qelSimdPath path) { return path == qelSimdPath::kAvx ? "avx" : "sse2"; }

// False, with the benchmark skipped, where the processor cannot run the path.
bool runnable(benchmark::State& state, qelSimdPath path) {
  if (qelSimdPathAvailable(path)) return true;
  state.SkipWithError("the processor lacks this path");
  return false;
}

// FFTReal forward + inverse against the FFTW pair; range(0) is N, range(1) the path.
template <typename T>
void BM_FFTRealVsFFTW(benchmark::State& state) {
  const int32_t N = static_cast<int32_t>(state.range(0));
  const qelSimdPath path = static_cast<qelSimdPath>(state.range(1));
  if (!runnable(state, path)) return;
  FFTReal<T> fft(N, path);
  Fftw<T> fftw(N);
  std::vector<T> x = noise<T>(N, 1), f(N), y(N);
  qelBenchPaired(
      state,
      [&] {
        fft.forward(f.data(), x.data());
        fft.inverse(y.data(), f.data());
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
      },
      [&] {
        // Out of place like FFTReal: x stays, the pair writes y.
        fftw.run();
        benchmark::DoNotOptimize(fftw.y);
        benchmark::ClobberMemory();
      },
      1.5, 1.0, pathName(path));
}

constexpr int32_t kBlock = 256;      // samples per processing call, the FFT size's half
constexpr float kRate = 48000.0f;

// zita-convolver with one uniform level of kBlock-sample partitions, as its users set it up.
class Zita {
 public:
  explicit Zita(uint32_t taps) {
    m_conv.set_options(Convproc::OPT_FFTW_MEASURE | Convproc::OPT_VECTOR_MODE);
    if (m_conv.configure(1, 1, taps, kBlock, kBlock, kBlock, 0.0f) != 0) return;
    std::vector<float> h = noise<float>(taps, 2);
    m_conv.impdata_create(0, 0, 1, h.data(), 0, static_cast<int32_t>(taps));
    m_conv.start_process(0, 0);
    // start_process does not wait for its threads; the first blocks are wrong without a pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    m_bReady = true;
  }
  ~Zita() {
    if (m_bReady) m_conv.stop_process();
    m_conv.cleanup();
  }
  bool ready() const { return m_bReady; }
  void run(const std::vector<float>& x) {
    std::copy(x.begin(), x.end(), m_conv.inpdata(0));
    m_conv.process(true);
    benchmark::DoNotOptimize(m_conv.outdata(0));
  }

 private:
  Convproc m_conv;
  bool m_bReady = false;
};

// The convolver's block path (N = 512, partitions of kBlock) against zita-convolver at the
// same partition size; range(0) is the impulse length in taps, range(1) the path.
template <typename T, int P>
void BM_ConvolverVsZita(benchmark::State& state) {
  const int32_t taps = static_cast<int32_t>(state.range(0));
  const qelSimdPath path = static_cast<qelSimdPath>(state.range(1));
  if (!runnable(state, path)) return;
  auto conv = std::make_unique<qelcFFTConvolver<T, P, 9, 512>>(path);
  conv->setMix(10.0f);
  std::vector<T> h = noise<T>(static_cast<size_t>(taps), 2);
  int32_t frames = taps;
  conv->prepareImpulse(h.data(), &frames, 1, kRate, kRate);
  std::vector<T> x = noise<T>(kBlock, 3), buf(kBlock);
  Zita zita(static_cast<uint32_t>(taps));
  if (!zita.ready()) {
    state.SkipWithError("zita-convolver configure failed");
    return;
  }
  std::vector<float> zx = noise<float>(kBlock, 3);
  qelBenchPaired(
      state,
      [&] {
        buf = x;
        T* blocks[1] = {buf.data()};
        conv->processBlock(blocks, kBlock, 1);
        benchmark::DoNotOptimize(buf.data());
      },
      [&] { zita.run(zx); }, 1.5, kBlock, pathName(path));
}

// Reports the cost per output sample of kBlock samples per iteration.
void perSample(benchmark::State& state) {
  state.counters["ns_per_sample"] = benchmark::Counter(
      kBlock * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_Direct(benchmark::State& state) {
  const int32_t taps = static_cast<int32_t>(state.range(0));
  std::vector<float> h = noise<float>(static_cast<size_t>(taps), 2);
  std::reverse(h.begin(), h.end());
  // history holds the last taps - 1 inputs followed by the new block.
  std::vector<float> history(static_cast<size_t>(taps - 1 + kBlock), 0.0f);
  std::vector<float> x = noise<float>(kBlock, 3), y(kBlock);
  for (auto _ : state) {
    std::copy(history.end() - (taps - 1), history.end(), history.begin());
    std::copy(x.begin(), x.end(), history.begin() + (taps - 1));
    for (int32_t n = 0; n < kBlock; ++n) {
      const float* window = history.data() + n;
      float acc = 0.0f;
      for (int32_t j = 0; j < taps; ++j) acc += window[j] * h[j];
      y[n] = acc;
    }
    benchmark::DoNotOptimize(y.data());
  }
  perSample(state);
}

void Paths(benchmark::internal::Benchmark* b, std::initializer_list<int64_t> sizes, bool withAvx) {
  for (int64_t size : sizes) {
    b->Args({size, static_cast<int64_t>(qelSimdPath::kSse2)});
    if (withAvx) b->Args({size, static_cast<int64_t>(qelSimdPath::kAvx)});
  }
}

}  // namespace

BENCHMARK_TEMPLATE(BM_ConvolverVsZita, float, 0)->Apply([](auto* b) { Paths(b, {2048, 8192, 65536}, true); });
BENCHMARK_TEMPLATE(BM_ConvolverVsZita, double, 1)->Apply([](auto* b) { Paths(b, {2048, 8192, 65536}, true); });
BENCHMARK(BM_Direct)->Arg(2048)->Arg(8192)->Arg(65536);

BENCHMARK_TEMPLATE(BM_FFTRealVsFFTW, float)->Apply([](auto* b) { Paths(b, {512, 4096}, true); });
BENCHMARK_TEMPLATE(BM_FFTRealVsFFTW, double)->Apply([](auto* b) { Paths(b, {256, 512, 4096}, true); });
