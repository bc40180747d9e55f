#pragma once

// The kernel bodies behind qelConvolverKernels, written once for any vector type S
// (qelSimd<float>, qelSimd<double>, qelSimdAvx). Included only by the translation units
// that build the tables; the bodies use nothing but S and the vector operators, so the
// AVX unit shares no inline code with the rest of the program.

#include "convolver/qelConvolverKernels.h"

#include <cstddef>
#include <cstdint>

template <class S>
struct qelConvolverKernelBodies {
  typedef typename S::T T;
  typedef typename S::V V;
  static constexpr int32_t L = S::lanes;

  // Stride 1: the vectors run along p and a transpose puts the four outputs of each
  // butterfly next to each other.
  static void firstPass(const T* w, int32_t m, const T* xr, const T* xi, T* yr, T* yi) {
    for (int32_t p = 0; p < m; p += L) {
      const V ar = S::load(xr + p), ai = S::load(xi + p);
      const V br = S::load(xr + p + m), bi = S::load(xi + p + m);
      const V cr = S::load(xr + p + 2 * m), ci = S::load(xi + p + 2 * m);
      const V dr = S::load(xr + p + 3 * m), di = S::load(xi + p + 3 * m);
      const V w1r = S::load(w + p), w1i = S::load(w + m + p);
      const V w2r = S::load(w + 2 * m + p), w2i = S::load(w + 3 * m + p);
      const V w3r = S::load(w + 4 * m + p), w3i = S::load(w + 5 * m + p);
      const V apcR = ar + cr, apcI = ai + ci, amcR = ar - cr, amcI = ai - ci;
      const V bpdR = br + dr, bpdI = bi + di;
      // -i (b - d)
      const V jR = bi - di, jI = dr - br;
      const V y0r = apcR + bpdR, y0i = apcI + bpdI;
      const V t1r = amcR + jR, t1i = amcI + jI;
      const V t2r = apcR - bpdR, t2i = apcI - bpdI;
      const V t3r = amcR - jR, t3i = amcI - jI;
      const V y1r = t1r * w1r - t1i * w1i, y1i = t1r * w1i + t1i * w1r;
      const V y2r = t2r * w2r - t2i * w2i, y2i = t2r * w2i + t2i * w2r;
      const V y3r = t3r * w3r - t3i * w3i, y3i = t3r * w3i + t3i * w3r;
      S::storeTransposed4(yr + 4 * p, y0r, y1r, y2r, y3r);
      S::storeTransposed4(yi + 4 * p, y0i, y1i, y2i, y3i);
    }
  }

  static void radix4Pass(const T* w, int32_t m, int32_t s, const T* xr, const T* xi, T* yr, T* yi) {
    const int32_t sm = s * m;
    // p = 0 has unit twiddles (the whole of the last pass): plain butterflies.
    for (int32_t q = 0; q < s; q += L) {
      const V ar = S::load(xr + q), ai = S::load(xi + q);
      const V br = S::load(xr + q + sm), bi = S::load(xi + q + sm);
      const V cr = S::load(xr + q + 2 * sm), ci = S::load(xi + q + 2 * sm);
      const V dr = S::load(xr + q + 3 * sm), di = S::load(xi + q + 3 * sm);
      const V apcR = ar + cr, apcI = ai + ci, amcR = ar - cr, amcI = ai - ci;
      const V bpdR = br + dr, bpdI = bi + di;
      const V jR = bi - di, jI = dr - br;
      S::store(yr + q, apcR + bpdR);
      S::store(yi + q, apcI + bpdI);
      S::store(yr + q + s, amcR + jR);
      S::store(yi + q + s, amcI + jI);
      S::store(yr + q + 2 * s, apcR - bpdR);
      S::store(yi + q + 2 * s, apcI - bpdI);
      S::store(yr + q + 3 * s, amcR - jR);
      S::store(yi + q + 3 * s, amcI - jI);
    }
    for (int32_t p = 1; p < m; ++p) {
      const V w1r = S::splat(w[p]), w1i = S::splat(w[m + p]);
      const V w2r = S::splat(w[2 * m + p]), w2i = S::splat(w[3 * m + p]);
      const V w3r = S::splat(w[4 * m + p]), w3i = S::splat(w[5 * m + p]);
      const T* xa = xr + s * p;
      const T* xb = xi + s * p;
      T* ya = yr + s * 4 * p;
      T* yb = yi + s * 4 * p;
      for (int32_t q = 0; q < s; q += L) {
        const V ar = S::load(xa + q), ai = S::load(xb + q);
        const V br = S::load(xa + q + sm), bi = S::load(xb + q + sm);
        const V cr = S::load(xa + q + 2 * sm), ci = S::load(xb + q + 2 * sm);
        const V dr = S::load(xa + q + 3 * sm), di = S::load(xb + q + 3 * sm);
        const V apcR = ar + cr, apcI = ai + ci, amcR = ar - cr, amcI = ai - ci;
        const V bpdR = br + dr, bpdI = bi + di;
        const V jR = bi - di, jI = dr - br;
        const V t1r = amcR + jR, t1i = amcI + jI;
        const V t2r = apcR - bpdR, t2i = apcI - bpdI;
        const V t3r = amcR - jR, t3i = amcI - jI;
        S::store(ya + q, apcR + bpdR);
        S::store(yb + q, apcI + bpdI);
        S::store(ya + q + s, t1r * w1r - t1i * w1i);
        S::store(yb + q + s, t1r * w1i + t1i * w1r);
        S::store(ya + q + 2 * s, t2r * w2r - t2i * w2i);
        S::store(yb + q + 2 * s, t2r * w2i + t2i * w2r);
        S::store(ya + q + 3 * s, t3r * w3r - t3i * w3i);
        S::store(yb + q + 3 * s, t3r * w3i + t3i * w3r);
      }
    }
  }

  static void radix2Pass(int32_t s, const T* xr, const T* xi, T* yr, T* yi) {
    for (int32_t q = 0; q < s; q += L) {
      const V ar = S::load(xr + q), ai = S::load(xi + q);
      const V br = S::load(xr + q + s), bi = S::load(xi + q + s);
      S::store(yr + q, ar + br);
      S::store(yi + q, ai + bi);
      S::store(yr + q + s, ar - br);
      S::store(yi + q + s, ai - bi);
    }
  }

  // Z = E + i O with E, O the spectra of the even and odd samples; X[k] = E[k] + W^k O[k].
  static void forwardSplit(T* f, const T* Rr, const T* Ri, const T* cosines, const T* sines, int32_t M) {
    const T half = T(0.5);
    for (int32_t k = 1; k < L; ++k) {
      const T zrk = Rr[k], zik = Ri[k], zrm = Rr[M - k], zim = Ri[M - k];
      const T er = half * (zrk + zrm), ei = half * (zik - zim);
      const T orr = half * (zik + zim), oi = half * (zrm - zrk);
      const T c = cosines[k], s = sines[k];
      f[k] = er + c * orr + s * oi;
      f[M + k] = -(ei + c * oi - s * orr);
    }
    const V vhalf = S::splat(half);
    for (int32_t k = L; k < M; k += L) {
      const V zrk = S::load(Rr + k), zik = S::load(Ri + k);
      const V zrm = S::reverse(S::load(Rr + M - k - L + 1)), zim = S::reverse(S::load(Ri + M - k - L + 1));
      const V er = vhalf * (zrk + zrm), ei = vhalf * (zik - zim);
      const V orr = vhalf * (zik + zim), oi = vhalf * (zrm - zrk);
      const V c = S::load(cosines + k), s = S::load(sines + k);
      S::store(f + k, er + c * orr + s * oi);
      S::store(f + M + k, -(ei + c * oi - s * orr));
    }
  }

  // Twice E + i O rebuilt from X[k] and conj X[M - k]; the factor 2 makes the unscaled
  // M-point inverse give N x.
  static void inverseSplit(T* zr, T* zi, const T* f, const T* cosines, const T* sines, int32_t M) {
    for (int32_t k = 1; k < L; ++k) {
      const T a = f[k], b = -f[M + k];
      const T a2 = f[M - k], b2 = -f[2 * M - k];
      const T dr = a - a2, di = b + b2;
      const T c = cosines[k], s = sines[k];
      zr[k] = (a + a2) - (dr * s + di * c);
      zi[k] = (b - b2) + (dr * c - di * s);
    }
    for (int32_t k = L; k < M; k += L) {
      const V a = S::load(f + k), b = -S::load(f + M + k);
      const V a2 = S::reverse(S::load(f + M - k - L + 1)), b2 = -S::reverse(S::load(f + 2 * M - k - L + 1));
      const V dr = a - a2, di = b + b2;
      const V c = S::load(cosines + k), s = S::load(sines + k);
      S::store(zr + k, (a + a2) - (dr * s + di * c));
      S::store(zi + k, (b - b2) + (dr * c - di * s));
    }
  }

  // Bins in tiles of four vectors, summed in registers across all partitions.
  static void multiplyAccumulate(T* acc, const T* impulse, const T* history, int32_t front, int32_t parts,
                                 int32_t M) {
    const size_t N = 2 * static_cast<size_t>(M);
    // The history ring wraps from its last slot to its first after this many partitions.
    const int32_t firstRun = parts - front;
    constexpr int32_t kTile = 4 * L;
    for (int32_t bin = 0; bin < M; bin += kTile) {
      // Written out so that the eight sums stay in registers.
      V r0 = S::splat(T(0)), r1 = r0, r2 = r0, r3 = r0, i0 = r0, i1 = r0, i2 = r0, i3 = r0;
      const T* b = impulse + bin;
      const T* a = history + static_cast<size_t>(front) * N + bin;
      for (int32_t k = 0; k < parts; ++k, b += N) {
        V x = S::load(a), y = S::load(a + M), u = S::load(b), v = S::load(b + M);
        r0 += x * u - y * v;
        i0 += x * v + y * u;
        x = S::load(a + L), y = S::load(a + M + L), u = S::load(b + L), v = S::load(b + M + L);
        r1 += x * u - y * v;
        i1 += x * v + y * u;
        x = S::load(a + 2 * L), y = S::load(a + M + 2 * L), u = S::load(b + 2 * L), v = S::load(b + M + 2 * L);
        r2 += x * u - y * v;
        i2 += x * v + y * u;
        x = S::load(a + 3 * L), y = S::load(a + M + 3 * L), u = S::load(b + 3 * L), v = S::load(b + M + 3 * L);
        r3 += x * u - y * v;
        i3 += x * v + y * u;
        a = k + 1 == firstRun ? history + bin : a + N;
      }
      S::store(acc + bin, r0);
      S::store(acc + bin + L, r1);
      S::store(acc + bin + 2 * L, r2);
      S::store(acc + bin + 3 * L, r3);
      S::store(acc + M + bin, i0);
      S::store(acc + M + bin + L, i1);
      S::store(acc + M + bin + 2 * L, i2);
      S::store(acc + M + bin + 3 * L, i3);
    }
  }

  static constexpr qelConvolverKernels<T> table{S::deinterleave, S::interleave, firstPass,   radix4Pass,
                                                radix2Pass,      forwardSplit,  inverseSplit, multiplyAccumulate};
};
