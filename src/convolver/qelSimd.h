#pragma once

// Short vectors of 16 bytes for the convolver's inner loops (compiler vector extensions,
// so the code stays portable and keeps IEEE arithmetic: no contraction, no reassociation).
// Loads and stores go through memcpy and accept any alignment.

#include <cstdint>
#include <cstring>

template <typename T>
struct qelSimd;

template <>
struct qelSimd<float> {
  typedef float V __attribute__((vector_size(16)));
  typedef int32_t Mask __attribute__((vector_size(16)));
  static constexpr int32_t lanes = 4;

  static V load(const float* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static void store(float* p, V v) { std::memcpy(p, &v, sizeof v); }
  static V splat(float s) { return V{s, s, s, s}; }
  static V reverse(V v) { return __builtin_shuffle(v, Mask{3, 2, 1, 0}); }

  // Stores a0..a3 lane-wise interleaved: p[4i + j] = aj[i].
  static void storeTransposed4(float* p, V a0, V a1, V a2, V a3) {
    const V t0 = __builtin_shuffle(a0, a1, Mask{0, 4, 1, 5});
    const V t1 = __builtin_shuffle(a2, a3, Mask{0, 4, 1, 5});
    const V t2 = __builtin_shuffle(a0, a1, Mask{2, 6, 3, 7});
    const V t3 = __builtin_shuffle(a2, a3, Mask{2, 6, 3, 7});
    store(p, __builtin_shuffle(t0, t1, Mask{0, 1, 4, 5}));
    store(p + 4, __builtin_shuffle(t0, t1, Mask{2, 3, 6, 7}));
    store(p + 8, __builtin_shuffle(t2, t3, Mask{0, 1, 4, 5}));
    store(p + 12, __builtin_shuffle(t2, t3, Mask{2, 3, 6, 7}));
  }

  // even[i] = x[2i], odd[i] = x[2i + 1] for i < n; n is a multiple of the lane count.
  static void deinterleave(const float* x, float* even, float* odd, int32_t n) {
    for (int32_t i = 0; i < n; i += 4) {
      const V a = load(x + 2 * i), b = load(x + 2 * i + 4);
      store(even + i, __builtin_shuffle(a, b, Mask{0, 2, 4, 6}));
      store(odd + i, __builtin_shuffle(a, b, Mask{1, 3, 5, 7}));
    }
  }
  // x[2i] = even[i], x[2i + 1] = odd[i] for i < n; n is a multiple of the lane count.
  static void interleave(const float* even, const float* odd, float* x, int32_t n) {
    for (int32_t i = 0; i < n; i += 4) {
      const V a = load(even + i), b = load(odd + i);
      store(x + 2 * i, __builtin_shuffle(a, b, Mask{0, 4, 1, 5}));
      store(x + 2 * i + 4, __builtin_shuffle(a, b, Mask{2, 6, 3, 7}));
    }
  }
};

template <>
struct qelSimd<double> {
  typedef double V __attribute__((vector_size(16)));
  typedef int64_t Mask __attribute__((vector_size(16)));
  static constexpr int32_t lanes = 2;

  static V load(const double* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static void store(double* p, V v) { std::memcpy(p, &v, sizeof v); }
  static V splat(double s) { return V{s, s}; }
  static V reverse(V v) { return __builtin_shuffle(v, Mask{1, 0}); }

  static void storeTransposed4(double* p, V a0, V a1, V a2, V a3) {
    store(p, __builtin_shuffle(a0, a1, Mask{0, 2}));
    store(p + 2, __builtin_shuffle(a2, a3, Mask{0, 2}));
    store(p + 4, __builtin_shuffle(a0, a1, Mask{1, 3}));
    store(p + 6, __builtin_shuffle(a2, a3, Mask{1, 3}));
  }

  static void deinterleave(const double* x, double* even, double* odd, int32_t n) {
    for (int32_t i = 0; i < n; i += 2) {
      const V a = load(x + 2 * i), b = load(x + 2 * i + 2);
      store(even + i, __builtin_shuffle(a, b, Mask{0, 2}));
      store(odd + i, __builtin_shuffle(a, b, Mask{1, 3}));
    }
  }
  static void interleave(const double* even, const double* odd, double* x, int32_t n) {
    for (int32_t i = 0; i < n; i += 2) {
      const V a = load(even + i), b = load(odd + i);
      store(x + 2 * i, __builtin_shuffle(a, b, Mask{0, 2}));
      store(x + 2 * i + 2, __builtin_shuffle(a, b, Mask{1, 3}));
    }
  }
};
