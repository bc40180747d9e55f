// FFT and convolution cost against the usual references, in one run:
// FFTReal forward + inverse against FFTW's real transform pair of the same size, and the
// convolver's block path against zita-convolver (one uniform level, run in the calling
// thread) and against direct convolution, in ns per output sample.

#include "convolver/FFTReal.h"
#include "convolver/qelcFFTConvolver.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <zita-convolver.h>

#include <algorithm>
#include <chrono>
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
void BM_FFTReal(benchmark::State& state) {
  const int32_t N = static_cast<int32_t>(state.range(0));
  FFTReal<T> fft(N);
  std::vector<T> x = noise<T>(N, 1), f(N), y(N);
  for (auto _ : state) {
    fft.forward(f.data(), x.data());
    fft.inverse(y.data(), f.data());
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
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
    forward = fftwf_plan_dft_r2c_1d(n, x, f, FFTW_ESTIMATE);
    inverse = fftwf_plan_dft_c2r_1d(n, f, y, FFTW_ESTIMATE);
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
    forward = fftw_plan_dft_r2c_1d(n, x, f, FFTW_ESTIMATE);
    inverse = fftw_plan_dft_c2r_1d(n, f, y, FFTW_ESTIMATE);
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

template <typename T>
void BM_FFTW(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Fftw<T> fftw(n);
  for (auto _ : state) {
    // Out of place like FFTReal: x stays, the pair writes y.
    fftw.run();
    benchmark::DoNotOptimize(fftw.y);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

constexpr int32_t kBlock = 256;      // samples per processing call, the FFT size's half
constexpr float kRate = 48000.0f;

// Reports the cost per output sample of kBlock samples per iteration.
void perSample(benchmark::State& state) {
  state.counters["ns_per_sample"] = benchmark::Counter(
      kBlock * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename T, int P>
void BM_Convolver(benchmark::State& state) {
  const int32_t taps = static_cast<int32_t>(state.range(0));
  auto conv = std::make_unique<qelcFFTConvolver<T, P, 9, 512>>();
  conv->setMix(10.0f);
  std::vector<T> h = noise<T>(static_cast<size_t>(taps), 2);
  int32_t frames = taps;
  conv->prepareImpulse(h.data(), &frames, 1, kRate, kRate);
  std::vector<T> x = noise<T>(kBlock, 3), buf(kBlock);
  for (auto _ : state) {
    buf = x;
    T* blocks[1] = {buf.data()};
    conv->processBlock(blocks, kBlock, 1);
    benchmark::DoNotOptimize(buf.data());
  }
  perSample(state);
}

void BM_Zita(benchmark::State& state) {
  const uint32_t taps = static_cast<uint32_t>(state.range(0));
  Convproc conv;
  conv.set_options(Convproc::OPT_VECTOR_MODE);
  if (conv.configure(1, 1, taps, kBlock, kBlock, kBlock, 0.0f) != 0) {
    state.SkipWithError("zita-convolver configure failed");
    return;
  }
  std::vector<float> h = noise<float>(taps, 2);
  conv.impdata_create(0, 0, 1, h.data(), 0, static_cast<int32_t>(taps));
  conv.start_process(0, 0);
  // start_process does not wait for its threads; the first blocks are wrong without a pause.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::vector<float> x = noise<float>(kBlock, 3);
  for (auto _ : state) {
    std::copy(x.begin(), x.end(), conv.inpdata(0));
    conv.process(true);
    benchmark::DoNotOptimize(conv.outdata(0));
  }
  conv.stop_process();
  conv.cleanup();
  perSample(state);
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

}  // namespace

BENCHMARK_TEMPLATE(BM_Convolver, float, 0)->Arg(2048)->Arg(8192)->Arg(65536);
BENCHMARK(BM_Zita)->Arg(2048)->Arg(8192)->Arg(65536);
BENCHMARK(BM_Direct)->Arg(2048)->Arg(8192)->Arg(65536);
BENCHMARK_TEMPLATE(BM_Convolver, double, 1)->Arg(2048)->Arg(8192)->Arg(65536);

BENCHMARK_TEMPLATE(BM_FFTReal, float)->Arg(512)->Arg(4096);
BENCHMARK_TEMPLATE(BM_FFTW, float)->Arg(512)->Arg(4096);
BENCHMARK_TEMPLATE(BM_FFTReal, double)->Arg(512)->Arg(4096);
BENCHMARK_TEMPLATE(BM_FFTW, double)->Arg(512)->Arg(4096);
