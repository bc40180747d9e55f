#pragma once

// The vector kernels of the FFT and the convolver, one table per sample type and path
// (qelSimdPath). The tables of one sample type compute the same expressions in the same
// order on every value, so every path gives the same bits.

#include "convolver/qelSimdPath.h"

#include <cstdint>

template <typename T>
struct qelConvolverKernels {
  // The passes of the complex FFT over split arrays (re xr, im xi in; yr, yi out).
  // The radix-4 pass of stride 1, reading its input as pairs: re = x[2i], im = x[2i + 1];
  // w holds the pass's six twiddle rows of m values.
  void (*firstPassPairs)(const T* w, int32_t m, const T* x, T* yr, T* yi);
  // ... reading the complex input of the inverse transform, rebuilt from the half-complex
  // spectrum f of N = 2M values with real and imaginary parts swapped.
  void (*firstPassSpectrum)(const T* w, int32_t m, const T* f, const T* cosines, const T* sines, int32_t M, T* yr,
                            T* yi);
  // A radix-4 pass of stride s > 1 and m = span / 4.
  void (*radix4Pass)(const T* w, int32_t m, int32_t s, const T* xr, const T* xi, T* yr, T* yi);
  // ... writing its output as swapped pairs: x[2i] = im, x[2i + 1] = re.
  void (*radix4PassPairs)(const T* w, int32_t m, int32_t s, const T* xr, const T* xi, T* x);
  // Two radix-4 passes run together: stride s with m and twiddles wa, then stride 4s with
  // m / 4 and twiddles wb.
  void (*radix16Pass)(const T* wa, int32_t m, const T* wb, int32_t s, const T* xr, const T* xi, T* yr, T* yi);
  // ... writing its output as swapped pairs.
  void (*radix16PassPairs)(const T* wa, int32_t m, const T* wb, int32_t s, const T* xr, const T* xi, T* x);
  // The radix-4 pass of span 32 (stride s, twiddles wa) and the closing pair of passes
  // below (stride 4s, twiddles wb) run together.
  void (*radix32Pass)(const T* wa, const T* wb, int32_t s, const T* xr, const T* xi, T* yr, T* yi);
  // ... writing its output as swapped pairs.
  void (*radix32PassPairs)(const T* wa, const T* wb, int32_t s, const T* xr, const T* xi, T* x);
  // The closing radix-4 pass of span 8 (stride s) fused with the radix-2 pass of stride
  // 4s that follows it for odd powers of two; w holds the radix-4 pass's twiddles.
  void (*radix4x2Pass)(const T* w, int32_t s, const T* xr, const T* xi, T* yr, T* yi);
  // ... writing its output as swapped pairs.
  void (*radix4x2PassPairs)(const T* w, int32_t s, const T* xr, const T* xi, T* x);
  // Bins 1 .. M - 1 of the real spectrum f from the complex result (Rr, Ri) of M points.
  void (*forwardSplit)(T* f, const T* Rr, const T* Ri, const T* cosines, const T* sines, int32_t M);
  // acc[bin], acc[M + bin] for bins 0 .. M - 1: the sum over the parts partitions of
  // history spectrum times impulse spectrum (complex products in the half-complex layout).
  // History slot (front + k) mod parts meets partition k. Spectra hold N = 2M values.
  void (*multiplyAccumulate)(T* acc, const T* impulse, const T* history, int32_t front, int32_t parts, int32_t M);
  // A direct FIR: y[j] = sum of h[k] * x[j + k] over k < taps, for j < n, each output summed
  // from zero in the order of k, so every output has the same bits whichever loop, path or
  // split of n computes it.
  void (*fir)(T* y, const T* x, const T* h, int32_t taps, int32_t n);
};

// The table of a path; a path the processor cannot run must not be asked for.
template <typename T>
const qelConvolverKernels<T>& qelConvolverKernelsFor(qelSimdPath path);
