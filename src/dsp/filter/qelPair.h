#pragma once

// Two channels of one sample, processed side by side. Every operation works lane by lane
// with the same rounding as the scalar code, so a routine written once for both types
// gives the same bits for a channel whether it runs alone or next to its partner.
// Per-channel members are stored as T[2], channel 0 first: a pair loads and stores them whole.

#include "dsp/filter/qelFlush.h"
#include "dsp/filter/qelRoundInstruction.h"

#include <cfloat>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Selects both channels where a routine otherwise takes a channel number.
struct qelBoth {};

#if defined(__SSE2__)

template <typename T>
struct qelPair;

template <>
struct qelPair<double> {
  __m128d v;
  qelPair() = default;
  explicit qelPair(__m128d x) : v(x) {}
  qelPair(double x) : v(_mm_set1_pd(x)) {}  // the same value in both lanes
  static qelPair load(const double* p) { return qelPair(_mm_loadu_pd(p)); }
  void store(double* p) const { _mm_storeu_pd(p, v); }
  double lane0() const { return _mm_cvtsd_f64(v); }
  double lane1() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
  static qelPair of(double a, double b) { return qelPair(_mm_unpacklo_pd(_mm_set_sd(a), _mm_set_sd(b))); }
  static qelPair gather(const double* a, const double* b) { return qelPair(_mm_loadh_pd(_mm_load_sd(a), b)); }
  // Both lanes in [0, hi); NaN is outside.
  bool within(double hi) const {
    const __m128d in = _mm_and_pd(_mm_cmpge_pd(v, _mm_setzero_pd()), _mm_cmplt_pd(v, _mm_set1_pd(hi)));
    return _mm_movemask_pd(in) == 3;
  }
  // Truncation of lanes in [0, 2^31), as indices and as values (see qelRoundInstruction.h).
  qelPair truncated(uint32_t& i0, uint32_t& i1) const {
    const __m128i t = _mm_cvttpd_epi32(v);
    i0 = static_cast<uint32_t>(_mm_cvtsi128_si32(t));
    i1 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(t, 1)));
#if defined(__x86_64__) || defined(__i386__)
    if (qelUseRoundInstruction) {
      __m128d r = v;
      asm("roundpd $3, %0, %0" : "+x"(r));
      return qelPair(r);
    }
#endif
    return qelPair(_mm_cvtepi32_pd(t));
  }
  friend qelPair operator+(qelPair a, qelPair b) { return qelPair(_mm_add_pd(a.v, b.v)); }
  friend qelPair operator-(qelPair a, qelPair b) { return qelPair(_mm_sub_pd(a.v, b.v)); }
  friend qelPair operator*(qelPair a, qelPair b) { return qelPair(_mm_mul_pd(a.v, b.v)); }
  friend qelPair operator-(qelPair a) { return qelPair(_mm_xor_pd(a.v, _mm_set1_pd(-0.0))); }
  // a - b where a > b, else 0 (NaN gives 0)
  static qelPair excess(qelPair a, qelPair b) { return qelPair(_mm_and_pd(_mm_cmpgt_pd(a.v, b.v), _mm_sub_pd(a.v, b.v))); }
  // Magnitude below 2^-1021 (biased exponent 0 or 1) becomes +0; NaN stays.
  // Tiny values are rare and come in runs, so a predicted branch keeps the test off the
  // recursive path of the filters (a mask would add its latency to every feedback loop).
  qelPair flushed() const {
    const __m128d mag = _mm_andnot_pd(_mm_set1_pd(-0.0), v);
    const __m128d tiny = _mm_cmplt_pd(mag, _mm_set1_pd(2.0 * DBL_MIN));
    if (__builtin_expect(_mm_movemask_pd(tiny) == 0, 1)) return *this;
    return qelPair(_mm_andnot_pd(tiny, v));
  }
};

template <>
struct qelPair<float> {
  __m128 v;  // lanes 0 and 1; the upper lanes carry no meaning
  qelPair() = default;
  explicit qelPair(__m128 x) : v(x) {}
  qelPair(float x) : v(_mm_set1_ps(x)) {}
  static qelPair load(const float* p) {
    return qelPair(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
  }
  void store(float* p) const { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v)); }
  float lane0() const { return _mm_cvtss_f32(v); }
  float lane1() const { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, 1)); }
  static qelPair of(float a, float b) { return qelPair(_mm_unpacklo_ps(_mm_set_ss(a), _mm_set_ss(b))); }
  static qelPair gather(const float* a, const float* b) { return qelPair(_mm_unpacklo_ps(_mm_load_ss(a), _mm_load_ss(b))); }
  bool within(float hi) const {
    const __m128 in = _mm_and_ps(_mm_cmpge_ps(v, _mm_setzero_ps()), _mm_cmplt_ps(v, _mm_set1_ps(hi)));
    return (_mm_movemask_ps(in) & 3) == 3;
  }
  qelPair truncated(uint32_t& i0, uint32_t& i1) const {
    const __m128i t = _mm_cvttps_epi32(v);
    i0 = static_cast<uint32_t>(_mm_cvtsi128_si32(t));
    i1 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(t, 1)));
#if defined(__x86_64__) || defined(__i386__)
    if (qelUseRoundInstruction) {
      __m128 r = v;
      asm("roundps $3, %0, %0" : "+x"(r));
      return qelPair(r);
    }
#endif
    return qelPair(_mm_cvtepi32_ps(t));
  }
  friend qelPair operator+(qelPair a, qelPair b) { return qelPair(_mm_add_ps(a.v, b.v)); }
  friend qelPair operator-(qelPair a, qelPair b) { return qelPair(_mm_sub_ps(a.v, b.v)); }
  friend qelPair operator*(qelPair a, qelPair b) { return qelPair(_mm_mul_ps(a.v, b.v)); }
  friend qelPair operator-(qelPair a) { return qelPair(_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))); }
  static qelPair excess(qelPair a, qelPair b) { return qelPair(_mm_and_ps(_mm_cmpgt_ps(a.v, b.v), _mm_sub_ps(a.v, b.v))); }
  // Zero and subnormal magnitudes become +0; NaN stays.
  qelPair flushed() const {
    const __m128 mag = _mm_andnot_ps(_mm_set1_ps(-0.0f), v);
    const __m128 tiny = _mm_cmplt_ps(mag, _mm_set1_ps(FLT_MIN));
    if (__builtin_expect((_mm_movemask_ps(tiny) & 3) == 0, 1)) return *this;
    return qelPair(_mm_andnot_ps(tiny, v));
  }
};

#else

// Without SSE2: the same lanes as two plain values.
template <typename T>
struct qelPair {
  T a, b;
  qelPair() = default;
  qelPair(T x) : a(x), b(x) {}
  static qelPair load(const T* p) { return of(p[0], p[1]); }
  void store(T* p) const {
    p[0] = a;
    p[1] = b;
  }
  T lane0() const { return a; }
  T lane1() const { return b; }
  static qelPair of(T x, T y) {
    qelPair r;
    r.a = x;
    r.b = y;
    return r;
  }
  static qelPair gather(const T* x, const T* y) { return of(*x, *y); }
  bool within(T hi) const { return a >= T(0) && a < hi && b >= T(0) && b < hi; }
  qelPair truncated(uint32_t& i0, uint32_t& i1) const {
    const int32_t t0 = static_cast<int32_t>(a), t1 = static_cast<int32_t>(b);
    i0 = static_cast<uint32_t>(t0);
    i1 = static_cast<uint32_t>(t1);
    return of(static_cast<T>(t0), static_cast<T>(t1));
  }
  friend qelPair operator+(qelPair x, qelPair y) { return of(x.a + y.a, x.b + y.b); }
  friend qelPair operator-(qelPair x, qelPair y) { return of(x.a - y.a, x.b - y.b); }
  friend qelPair operator*(qelPair x, qelPair y) { return of(x.a * y.a, x.b * y.b); }
  friend qelPair operator-(qelPair x) { return of(-x.a, -x.b); }
  static qelPair excess(qelPair x, qelPair y) {
    return of(x.a > y.a ? x.a - y.a : T(0), x.b > y.b ? x.b - y.b : T(0));
  }
  qelPair flushed() const { return of(qelFlush<T>(a), qelFlush<T>(b)); }
};

#endif

// Channel access that generic routines use for one channel (int) and for both (qelBoth).
template <typename T>
inline T qelChannel(const T (&a)[2], int ch) {
  return a[ch];
}
template <typename T>
inline qelPair<T> qelChannel(const T (&a)[2], qelBoth) {
  return qelPair<T>::load(a);
}
template <typename T>
inline void qelSetChannel(T (&a)[2], int ch, T v) {
  a[ch] = v;
}
template <typename T>
inline void qelSetChannel(T (&a)[2], qelBoth, qelPair<T> v) {
  v.store(a);
}

template <typename T>
inline qelPair<T> qelFlush(qelPair<T> y) {
  return y.flushed();
}

// a - b where a is greater than b, else 0.
template <typename T>
inline T qelExcess(T a, T b) {
  return a > b ? a - b : static_cast<T>(0);
}
template <typename T>
inline qelPair<T> qelExcess(qelPair<T> a, qelPair<T> b) {
  return qelPair<T>::excess(a, b);
}

// The value of channel 0.
template <typename T>
inline T qelFirstLane(T v) {
  return v;
}
template <typename T>
inline T qelFirstLane(qelPair<T> v) {
  return v.lane0();
}
