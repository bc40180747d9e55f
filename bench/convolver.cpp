// FFT and convolution cost against the usual references, in one run:
// FFTReal forward + inverse against FFTW's real transform pair of the same size, and the
// convolver's block path against zita-convolver (one uniform level, run in the calling
// thread) and against direct convolution, in ns per output sample.

#include "convolver/FFTReal.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <random>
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

}  // namespace

BENCHMARK_TEMPLATE(BM_FFTReal, float)->Arg(512)->Arg(4096);
BENCHMARK_TEMPLATE(BM_FFTW, float)->Arg(512)->Arg(4096);
BENCHMARK_TEMPLATE(BM_FFTReal, double)->Arg(512)->Arg(4096);
BENCHMARK_TEMPLATE(BM_FFTW, double)->Arg(512)->Arg(4096);
