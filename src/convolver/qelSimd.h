#pragma once

// Short vectors of 16 bytes for the convolver's inner loops: SSE/SSE2 types (every x86-64
// has them) with the compilers' vector operators, which keep IEEE arithmetic (no
// contraction, no reassociation). Loads and stores accept any alignment.
//
// Unit tells apart copies of these vectors compiled with other instruction sets: the AVX
// translation unit uses its own (qelSimd<float, qelAvxUnit>), so no inline function of it
// is shared with the code built for plain x86-64.

#include <immintrin.h>

#include <cstdint>

template <typename T, class Unit = void>
struct qelSimd;

template <class Unit>
struct qelSimd<float, Unit> {
  typedef float T;
  typedef __m128 V;
  static constexpr int32_t lanes = 4;

  static V load(const float* p) { return _mm_loadu_ps(p); }
  static void store(float* p, V v) { _mm_storeu_ps(p, v); }
  static V splat(float s) { return _mm_set1_ps(s); }
  static V reverse(V v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3)); }

  // Stores a0..a3 lane-wise interleaved: p[4i + j] = aj[i].
  static void storeTransposed4(float* p, V a0, V a1, V a2, V a3) {
    const V t0 = _mm_unpacklo_ps(a0, a1);  // a0[0] a1[0] a0[1] a1[1]
    const V t1 = _mm_unpacklo_ps(a2, a3);
    const V t2 = _mm_unpackhi_ps(a0, a1);  // a0[2] a1[2] a0[3] a1[3]
    const V t3 = _mm_unpackhi_ps(a2, a3);
    store(p, _mm_movelh_ps(t0, t1));
    store(p + 4, _mm_movehl_ps(t1, t0));
    store(p + 8, _mm_movelh_ps(t2, t3));
    store(p + 12, _mm_movehl_ps(t3, t2));
  }

  // even[i] = x[2i], odd[i] = x[2i + 1] for the lanes i.
  static void loadDeinterleaved(const float* x, V& even, V& odd) {
    const V a = load(x), b = load(x + 4);
    even = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    odd = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
  }
  // x[2i] = even[i], x[2i + 1] = odd[i] for the lanes i.
  static void storeInterleaved(float* x, V even, V odd) {
    store(x, _mm_unpacklo_ps(even, odd));
    store(x + 4, _mm_unpackhi_ps(even, odd));
  }
};

template <class Unit>
struct qelSimd<double, Unit> {
  typedef double T;
  typedef __m128d V;
  static constexpr int32_t lanes = 2;

  static V load(const double* p) { return _mm_loadu_pd(p); }
  static void store(double* p, V v) { _mm_storeu_pd(p, v); }
  static V splat(double s) { return _mm_set1_pd(s); }
  static V reverse(V v) { return _mm_shuffle_pd(v, v, 1); }

  static void storeTransposed4(double* p, V a0, V a1, V a2, V a3) {
    store(p, _mm_unpacklo_pd(a0, a1));
    store(p + 2, _mm_unpacklo_pd(a2, a3));
    store(p + 4, _mm_unpackhi_pd(a0, a1));
    store(p + 6, _mm_unpackhi_pd(a2, a3));
  }

  static void loadDeinterleaved(const double* x, V& even, V& odd) {
    const V a = load(x), b = load(x + 2);
    even = _mm_unpacklo_pd(a, b);
    odd = _mm_unpackhi_pd(a, b);
  }
  static void storeInterleaved(double* x, V even, V odd) {
    store(x, _mm_unpacklo_pd(even, odd));
    store(x + 2, _mm_unpackhi_pd(even, odd));
  }
};
