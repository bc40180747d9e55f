#pragma once

// Vectors of 256 bits for the AVX kernels (four doubles, eight floats), with the same
// operations as qelSimd. Only the translation unit built for AVX includes this.

#include "convolver/qelSimd.h"

#include <immintrin.h>

#include <cstdint>

// The tag of the AVX unit's own copy of the 16-byte vectors (see qelSimd.h).
struct qelAvxUnit;

template <typename T>
struct qelSimdAvx;

template <>
struct qelSimdAvx<double> {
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

template <>
struct qelSimdAvx<float> {
  typedef float T;
  typedef __m256 V;
  static constexpr int32_t lanes = 8;
  // Passes whose stride or span is below eight run on four lanes.
  typedef qelSimd<float, qelAvxUnit> Narrow;

  static V load(const float* p) { return _mm256_loadu_ps(p); }
  static void store(float* p, V v) { _mm256_storeu_ps(p, v); }
  static V splat(float s) { return _mm256_set1_ps(s); }
  static V reverse(V v) {
    const V halvesSwapped = _mm256_permute2f128_ps(v, v, 1);  // v4..v7 v0..v3
    return _mm256_permute_ps(halvesSwapped, _MM_SHUFFLE(0, 1, 2, 3));
  }

  // Stores a0..a3 lane-wise interleaved: p[4i + j] = aj[i].
  static void storeTransposed4(float* p, V a0, V a1, V a2, V a3) {
    const V t0 = _mm256_unpacklo_ps(a0, a1);  // a0[0] a1[0] a0[1] a1[1] | the same of lanes 4, 5
    const V t1 = _mm256_unpacklo_ps(a2, a3);
    const V t2 = _mm256_unpackhi_ps(a0, a1);  // a0[2] a1[2] a0[3] a1[3] | the same of lanes 6, 7
    const V t3 = _mm256_unpackhi_ps(a2, a3);
    const V u0 = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));  // i = 0 | i = 4
    const V u1 = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));  // i = 1 | i = 5
    const V u2 = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));  // i = 2 | i = 6
    const V u3 = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2));  // i = 3 | i = 7
    store(p, _mm256_permute2f128_ps(u0, u1, 0x20));
    store(p + 8, _mm256_permute2f128_ps(u2, u3, 0x20));
    store(p + 16, _mm256_permute2f128_ps(u0, u1, 0x31));
    store(p + 24, _mm256_permute2f128_ps(u2, u3, 0x31));
  }

  // even[i] = x[2i], odd[i] = x[2i + 1] for the lanes i.
  static void loadDeinterleaved(const float* x, V& even, V& odd) {
    const V a = load(x), b = load(x + 8);
    const V lo = _mm256_permute2f128_ps(a, b, 0x20);  // x0..x3 x8..x11
    const V hi = _mm256_permute2f128_ps(a, b, 0x31);  // x4..x7 x12..x15
    even = _mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
    odd = _mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
  }
  // x[2i] = even[i], x[2i + 1] = odd[i] for the lanes i.
  static void storeInterleaved(float* x, V even, V odd) {
    const V lo = _mm256_unpacklo_ps(even, odd);  // e0 o0 e1 o1 | e4 o4 e5 o5
    const V hi = _mm256_unpackhi_ps(even, odd);  // e2 o2 e3 o3 | e6 o6 e7 o7
    store(x, _mm256_permute2f128_ps(lo, hi, 0x20));
    store(x + 8, _mm256_permute2f128_ps(lo, hi, 0x31));
  }
};
