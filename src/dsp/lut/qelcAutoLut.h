#pragma once

#include <algorithm>

// K tables ("rows") of N evenly spaced points of a curve, read with linear
// interpolation and continued in a straight line outside the tabulated range.

#include "dsp/filter/qelPair.h"
#include "dsp/filter/qelRoundInstruction.h"
#include "dsp/lut/qelcLutTransferFunction.h"
#include "framework/qelAlignedBuffer.h"

#include <cmath>
#include <cstdint>

template <int N, int K, typename T, int P>
class qelcAutoLut {
  static_assert(N >= 2, "a row needs two points for its end slopes");
  static_assert(K >= 1, "at least one row");

 public:
  // A curve value above this (or a NaN) is taken as runaway: the row continues in a straight line.
  static constexpr T kSaturation = static_cast<T>(190000);

  qelAlignedBuffer<T> m_rows[K];  // each row's own storage, 32-byte aligned
  T* m_pRowTable[K] = {};         // what lookup reads per row; unbuilt rows read row 0
  T m_fSlopeTop = 0;              // p[N-1] - p[N-2] of the row built or scaled last
  T m_fSlopeBottom = 0;           // p[1] - p[0] of the row built or scaled last
  T m_fStep = 0;                  // distance between neighbouring points
  T m_fInvStep = 0;               // 1 / m_fStep
  T m_fRangeStart = 0;            // x of point 0
  T m_fRangeEnd = 0;              // one step above the last point

  qelcAutoLut() = default;
  qelcAutoLut(const qelcAutoLut&) = delete;
  qelcAutoLut& operator=(const qelcAutoLut&) = delete;
  virtual ~qelcAutoLut() { freeRows(); }

  // Tabulates the curve into one row over [xStart, xEnd). Allocates the first time a row is
  // built; a row that already owns its N values is refilled in place, so rebuilding a table
  // from a parameter setter never allocates. Still not for the audio thread.
  void build(T xStart, T xEnd, qelcLutTransferFunction<T, P>* curve, bool normalise, int row) {
    if (m_rows[row].bOwns && m_rows[row].pData && m_rows[row].iLength == N)
      std::fill(m_rows[row].pData, m_rows[row].pData + N, T(0));
    else
      m_rows[row].allocate(N);
    T* p = m_rows[row].pData;
    if (row == 0)
      for (int r = 0; r < K; ++r) m_pRowTable[r] = p;
    m_pRowTable[row] = p;

    m_fRangeStart = xStart;
    m_fRangeEnd = xEnd;
    m_fSlopeTop = 0;
    m_fSlopeBottom = 0;
    m_fStep = (xEnd - xStart) / static_cast<T>(N);
    m_fInvStep = static_cast<T>(1) / m_fStep;

    T x = xStart;
    T d = 0;
    bool saturated = false;
    for (int i = 0; i < N; ++i) {
      T v = 0;
      if (!saturated) {
        v = curve->transfer(x);
        // A NaN fails this test too, so it never enters the row.
        if (!(v <= kSaturation)) saturated = true;
      }
      if (saturated) {
        if (i > 0) p[i] = p[i - 1] + d;
      } else {
        p[i] = v;
        if (i > 0) d = v - p[i - 1];
      }
      x += m_fStep;
    }

    if (normalise) {
      const T s = static_cast<T>(10) / p[N - 1];
      // A last value of 0 would give an infinite factor: such a row stays as built.
      if (s != static_cast<T>(1) && std::isfinite(s)) multiply(p, s);
    }
    refreshSlopes(p);
  }

  // The curve's value at x from one row; safe for every x (NaN and infinities never reach an index).
  T lookup(T x, int row) const {
    T u;
    return lookupAt(x, row, u);
  }

  // As lookup, also giving the position in points at which the row was read.
  T lookupAt(T x, int row, T& position) const { return lookupAt(x, row, position, m_fRangeStart, m_fInvStep); }

  // The same for two channels side by side; each lane gives the bits of its own lookup.
  qelPair<T> lookupAt(qelPair<T> x, int row, qelPair<T>& position) const {
    return lookupAt(x, row, position, qelPair<T>(m_fRangeStart), qelPair<T>(m_fInvStep));
  }

  // The same with m_fRangeStart and m_fInvStep handed in, in the lanes of x: a caller that
  // runs many samples sets them up (spreads them over the lanes) once.
  T lookupAt(T x, int row, T& position, T start, T invStep) const {
    const T u = (x - start) * invStep;
    position = u;
    return readAt(m_pRowTable[row], u);
  }
  qelPair<T> lookupAt(qelPair<T> x, int row, qelPair<T>& position, qelPair<T> start, qelPair<T> invStep) const {
    const qelPair<T> u = (x - start) * invStep;
    position = u;
    const T* p = m_pRowTable[row];
    if (!u.within(static_cast<T>(N - 1))) return readEach(p, u);
    // Both lanes are in [0, N - 1): the indices are taken unsigned, which needs no extension.
    uint32_t i0, i1;
    const qelPair<T> f = u - u.truncated(i0, i1);
    return (qelPair<T>(static_cast<T>(1)) - f) * qelPair<T>::gather(p + i0, p + i1) +
           f * qelPair<T>::gather(p + i0 + 1, p + i1 + 1);
  }
  qelPair<T> lookup(qelPair<T> x, int row) const {
    qelPair<T> u;
    return lookupAt(x, row, u);
  }

  // The x at which a rising row first reaches y; found tells whether it did.
  T inverseLookup(T y, int row, bool* found) const {
    if (found) *found = false;
    const T* p = m_rows[row].pData;
    if (p[0] >= p[N - 1]) return 0;
    for (int i = 1; i < N; ++i) {
      if (p[i] >= y) {
        if (found) *found = true;
        const T d = p[i] - y;
        return m_fRangeStart + (static_cast<T>(i) - d) / m_fInvStep;
      }
    }
    return 0;
  }

  // Multiplies a row by a factor and refreshes the end slopes from it.
  void scaleRow(int row, T factor) {
    T* p = m_rows[row].pData;
    if (factor != static_cast<T>(1) && !std::isnan(factor)) multiply(p, factor);
    refreshSlopes(p);
  }

  // Releases every row's storage and clears every row pointer.
  void freeRows() {
    for (int r = 0; r < K; ++r) {
      m_rows[r].release();
      m_pRowTable[r] = nullptr;
    }
  }

 private:
  // Row p at position u in points: interpolated inside, continued by the end slopes outside.
  T readAt(const T* p, T u) const {
    // NaN fails the first test and never reaches the index.
    if (!(u >= static_cast<T>(0))) return p[0] + u * m_fSlopeBottom;
    if (u >= static_cast<T>(N - 1)) return p[N - 1] + (u - static_cast<T>(N - 1)) * m_fSlopeTop;
    int64_t i;
    const T f = u - truncated(u, i);
    return (static_cast<T>(1) - f) * p[i] + f * p[i + 1];
  }

  // u truncated towards zero, as an index and as a value, for u in [0, N - 1). Both come
  // from vector registers, on the path of a tube stage's feedback loop: the index in 64 bits
  // (no sign extension before the address), the value by one round-to-integer instruction
  // where the processor has it, else by a conversion to an integer and back. Every way
  // gives the bits of static_cast<T>(static_cast<int32_t>(u)).
  static T truncated(T u, int64_t& i) {
#if defined(__SSE2__) && defined(__x86_64__)
    // Only lane 0 is read back, so the other lanes may hold anything. GCC clears them for
    // _mm_set_ss through a general register; the empty statement hands u over as a vector
    // without an instruction. Clang leaves the lanes alone by itself (and cannot compile the
    // statement). The round instruction is written as a statement too: the compiler may only
    // emit it in code built for SSE4.1, and the binary runs on any x86-64.
    if constexpr (sizeof(T) == sizeof(float)) {
#if defined(__clang__)
      __m128 v = _mm_set_ss(u);
#else
      __m128 v;
      asm("" : "=x"(v) : "0"(u));
#endif
      i = _mm_cvttss_si64(v);
      if (qelUseRoundInstruction) {
        asm("roundss $3, %0, %0" : "+x"(v));
        return _mm_cvtss_f32(v);
      }
      return _mm_cvtss_f32(_mm_cvtepi32_ps(_mm_cvttps_epi32(v)));
    } else {
#if defined(__clang__)
      __m128d v = _mm_set_sd(u);
#else
      __m128d v;
      asm("" : "=x"(v) : "0"(u));
#endif
      i = _mm_cvttsd_si64(v);
      if (qelUseRoundInstruction) {
        asm("roundsd $3, %0, %0" : "+x"(v));
        return _mm_cvtsd_f64(v);
      }
      return _mm_cvtsd_f64(_mm_cvtepi32_pd(_mm_cvttpd_epi32(v)));
    }
#else
    const int32_t t = static_cast<int32_t>(u);
    i = t;
    return static_cast<T>(t);
#endif
  }

  // A pair with a lane outside the table (or NaN) reads lane by lane.
  __attribute__((noinline)) qelPair<T> readEach(const T* p, qelPair<T> u) const {
    return qelPair<T>::of(readAt(p, u.lane0()), readAt(p, u.lane1()));
  }

  static void multiply(T* __restrict p, T factor) {
    for (int i = 0; i < N; ++i) p[i] *= factor;
  }

  void refreshSlopes(const T* p) {
    m_fSlopeTop = p[N - 1] - p[N - 2];
    m_fSlopeBottom = p[1] - p[0];
  }
};
