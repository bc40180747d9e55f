#pragma once

// The vector kernels of the FFT and the convolver, one table per sample type and path
// (qelSimdPath). The tables of one sample type compute the same expressions in the same
// order on every value, so every path gives the same bits.

#include "convolver/qelSimdPath.h"

#include <cstdint>

template <typename T>
struct qelConvolverKernels {
  // even[i] = x[2i], odd[i] = x[2i + 1] for i < n.
  void (*deinterleave)(const T* x, T* even, T* odd, int32_t n);
  // x[2i] = even[i], x[2i + 1] = odd[i] for i < n.
  void (*interleave)(const T* even, const T* odd, T* x, int32_t n);
  // The radix-4 pass of stride 1 over split complex arrays; w holds the pass's six
  // twiddle rows of m values.
  void (*firstPass)(const T* w, int32_t m, const T* xr, const T* xi, T* yr, T* yi);
  // A radix-4 pass of stride s > 1 and m = span / 4.
  void (*radix4Pass)(const T* w, int32_t m, int32_t s, const T* xr, const T* xi, T* yr, T* yi);
  // The closing radix-2 pass of stride s.
  void (*radix2Pass)(int32_t s, const T* xr, const T* xi, T* yr, T* yi);
  // Bins 1 .. M - 1 of the real spectrum f from the complex result (Rr, Ri) of M points.
  void (*forwardSplit)(T* f, const T* Rr, const T* Ri, const T* cosines, const T* sines, int32_t M);
  // Bins 1 .. M - 1 of the M-point complex input (zr, zi) of the inverse from f.
  void (*inverseSplit)(T* zr, T* zi, const T* f, const T* cosines, const T* sines, int32_t M);
  // acc[bin], acc[M + bin] for bins 0 .. M - 1: the sum over the parts partitions of
  // history spectrum times impulse spectrum (complex products in the half-complex layout).
  // History slot (front + k) mod parts meets partition k. Spectra hold N = 2M values.
  void (*multiplyAccumulate)(T* acc, const T* impulse, const T* history, int32_t front, int32_t parts, int32_t M);
};

// The table of a path; a path the processor cannot run must not be asked for.
template <typename T>
const qelConvolverKernels<T>& qelConvolverKernelsFor(qelSimdPath path);
