#pragma once

// Vectors of four doubles for the AVX kernels, with the same operations as qelSimd<double>,
// and of eight floats for the kernels that need only loads, stores and arithmetic. Only the
// translation unit built for AVX includes this.

#include <immintrin.h>

#include <cstdint>

struct qelSimdAvx {
  typedef double T;
  typedef __m256d V;
  static constexpr int32_t lanes = 4;

  static V load(const double* p) { return _mm256_loadu_pd(p); }
  static void store(double* p, V v) { _mm256_storeu_pd(p, v); }
  static V splat(double s) { return _mm256_set1_pd(s); }
  static V reverse(V v) {
    const V halvesSwapped = _mm256_permute2f128_pd(v, v, 1);  // v2 v3 v0 v1
    return _mm256_permute_pd(halvesSwapped, 0x5);             // v3 v2 v1 v0
  }

  // Stores a0..a3 lane-wise interleaved: p[4i + j] = aj[i].
  static void storeTransposed4(double* p, V a0, V a1, V a2, V a3) {
    const V t0 = _mm256_unpacklo_pd(a0, a1);  // a0[0] a1[0] a0[2] a1[2]
    const V t1 = _mm256_unpackhi_pd(a0, a1);  // a0[1] a1[1] a0[3] a1[3]
    const V t2 = _mm256_unpacklo_pd(a2, a3);
    const V t3 = _mm256_unpackhi_pd(a2, a3);
    store(p, _mm256_permute2f128_pd(t0, t2, 0x20));
    store(p + 4, _mm256_permute2f128_pd(t1, t3, 0x20));
    store(p + 8, _mm256_permute2f128_pd(t0, t2, 0x31));
    store(p + 12, _mm256_permute2f128_pd(t1, t3, 0x31));
  }

  // even[i] = x[2i], odd[i] = x[2i + 1] for the lanes i.
  static void loadDeinterleaved(const double* x, V& even, V& odd) {
    const V a = load(x), b = load(x + 4);
    const V lo = _mm256_permute2f128_pd(a, b, 0x20);  // x0 x1 x4 x5
    const V hi = _mm256_permute2f128_pd(a, b, 0x31);  // x2 x3 x6 x7
    even = _mm256_unpacklo_pd(lo, hi);
    odd = _mm256_unpackhi_pd(lo, hi);
  }
  // x[2i] = even[i], x[2i + 1] = odd[i] for the lanes i.
  static void storeInterleaved(double* x, V even, V odd) {
    const V lo = _mm256_unpacklo_pd(even, odd);  // e0 o0 e2 o2
    const V hi = _mm256_unpackhi_pd(even, odd);  // e1 o1 e3 o3
    store(x, _mm256_permute2f128_pd(lo, hi, 0x20));
    store(x + 4, _mm256_permute2f128_pd(lo, hi, 0x31));
  }
};

struct qelSimdAvxFloat {
  typedef float T;
  typedef __m256 V;
  static constexpr int32_t lanes = 8;

  static V load(const float* p) { return _mm256_loadu_ps(p); }
  static void store(float* p, V v) { _mm256_storeu_ps(p, v); }
  static V splat(float s) { return _mm256_set1_ps(s); }
};
