#pragma once

// Real-input FFT of one power-of-two length N, in the half-complex layout the convolver
// keeps its spectra in. With X[k] = sum x[n] e^(-2 pi i k n / N):
//   f[k]       = Re X[k]   for k = 0 .. N/2
//   f[N/2 + k] = -Im X[k]  for k = 1 .. N/2 - 1
// Neither direction scales, so inverse(forward(x)) = N x.
//
// Inside, an N/2-point complex FFT runs on the even and odd samples packed as one
// complex sequence (split real and imaginary arrays, radix-4 Stockham passes on short
// vectors), followed by the usual split into the real spectrum. All tables and work
// arrays are made by the constructor; the transforms allocate nothing. The vector kernels
// come from the path given to the constructor; every path gives the same bits.

#include "convolver/qelConvolverKernels.h"

#include <cstddef>
#include <cstdint>
#include <vector>

template <typename T>
class FFTReal {
 public:
  // Allocates the twiddle tables and work arrays. length is a power of two, at least 32;
  // path is one the processor runs.
  explicit FFTReal(int32_t length, qelSimdPath path = qelSimdPathBest());
  virtual ~FFTReal() = default;
  FFTReal(const FFTReal&) = delete;
  FFTReal& operator=(const FFTReal&) = delete;

  int32_t length() const { return m_iLength; }

  // f receives the spectrum of the N samples of x; x is left unchanged. f and x are distinct.
  void forward(T* f, const T* x);
  // x receives the N samples whose spectrum f holds, times N; f is left unchanged. f and x are distinct.
  void inverse(T* x, const T* f);

 private:
  struct Pass {
    int32_t radix;      // 4; 8: a radix-4 pass of span 8 run with a closing radix-2 step;
                        // 16: two radix-4 passes run together (the second's twiddles at twiddle2);
                        // 32: the radix-4 pass of span 32 run with the closing radix-8 one
                        // (its twiddles at twiddle2)
    int32_t span;       // n: length of the sub-transforms this pass combines
    int32_t stride;     // s: number of interleaved sub-transforms
    size_t twiddle;     // offset of this pass's twiddles in m_twiddles
    size_t twiddle2;    // radix 16 and 32: offset of the second pass's twiddles
  };

  void laterPasses(T* pairsOut, const T*& outRe, const T*& outIm);

  // The work arrays lie one cache line more than M apart. At M alone (a multiple of 4 KiB
  // from N = 1024 doubles or 2048 floats) the same element of each array has the same low
  // twelve address bits: the arrays compete for the same cache sets and loads wait behind
  // stores to another array that look alike. The gap cuts the double 4096 AVX pair by
  // about a tenth.
  static constexpr size_t kWorkGap = 64 / sizeof(T);
  size_t workStride() const { return static_cast<size_t>(m_iHalf) + kWorkGap; }
  T* work(int32_t k) { return m_work.data() + k * workStride(); }

  const qelConvolverKernels<T>* m_pKernels;  // vector kernels of the chosen path
  int32_t m_iLength;                // N
  int32_t m_iHalf;                  // M = N/2, the complex transform length
  std::vector<Pass> m_passes;       // complex passes in the order they run
  std::vector<T> m_twiddles;        // per radix-4 pass: w1 re, w1 im, w2 re, w2 im, w3 re, w3 im, n/4 each
  std::vector<T> m_splitCos;        // cos(2 pi k / N), k = 0 .. M
  std::vector<T> m_splitSin;        // sin(2 pi k / N), k = 0 .. M
  std::vector<T> m_work;            // four arrays of M (work(k)): two split complex ping-pong buffers
};

extern template class FFTReal<float>;
extern template class FFTReal<double>;
