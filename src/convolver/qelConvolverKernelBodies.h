#pragma once

// The kernel bodies behind qelConvolverKernels, written once for any vector type S
// (qelSimd<float>, qelSimd<double>, qelSimdAvx<double>, qelSimdAvx<float>). Included only
// by the translation units that build the tables; the bodies use nothing but S and the
// vector operators, so the AVX unit shares no inline code with the rest of the program.
//
// The loops step by whole vectors and need strides s and first-pass spans m of at least
// S::lanes. Every type of four lanes or fewer meets that for every length; a wider type
// (eight floats) names a four-lane type S::Narrow, which runs the passes below its width.

#include "convolver/qelConvolverKernels.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// S::Narrow where S names one, else S.
template <class S>
struct qelNarrowOf {
  typedef S type;
};
template <class S>
  requires requires { typename S::Narrow; }
struct qelNarrowOf<S> {
  typedef typename S::Narrow type;
};

template <class S>
struct qelConvolverKernelBodies {
  typedef typename S::T T;
  typedef typename S::V V;
  static constexpr int32_t L = S::lanes;
  // The bodies of S::Narrow, and whether S has one.
  typedef qelConvolverKernelBodies<typename qelNarrowOf<S>::type> Narrow;
  static constexpr bool kWide = !std::is_same_v<typename qelNarrowOf<S>::type, S>;

  // The four outputs of a radix-4 butterfly, before and after the twiddles.
  struct Quad {
    V r[4], i[4];
  };

  // Where a pass reads and writes its complex values: split arrays, or one array of
  // (re, im) pairs (the forward transform's input), or one of (im, re) pairs (the inverse's
  // output, whose real and imaginary parts swap places).
  struct Split {
    const T* re;
    const T* im;
    void load(int32_t i, V& r, V& v) const {
      r = S::load(re + i);
      v = S::load(im + i);
    }
  };
  struct Pairs {
    const T* x;
    void load(int32_t i, V& r, V& v) const { S::loadDeinterleaved(x + 2 * i, r, v); }
  };
  // The inverse's complex input, rebuilt from the half-complex spectrum f as it is read:
  // twice E + i O from X[k] and conj X[M - k] (the factor 2 makes the unscaled M-point
  // transform give N x), with real and imaginary parts swapped (re = zi, im = zr).
  struct FromSpectrum {
    const T* f;
    const T* cosines;
    const T* sines;
    int32_t M;
    void load(int32_t k, V& r, V& v) const {
      if (k == 0) {
        // Bin 0 has its own formula, and the reversed loads would reach past f.
        T zr[L], zi[L];
        zr[0] = f[0] + f[M];
        zi[0] = f[0] - f[M];
        for (int32_t j = 1; j < L; ++j) {
          const T a = f[j], b = -f[M + j];
          const T a2 = f[M - j], b2 = -f[2 * M - j];
          const T dr = a - a2, di = b + b2;
          const T c = cosines[j], s = sines[j];
          zr[j] = (a + a2) - (dr * s + di * c);
          zi[j] = (b - b2) + (dr * c - di * s);
        }
        r = S::load(zi);
        v = S::load(zr);
        return;
      }
      const V a = S::load(f + k), b = -S::load(f + M + k);
      const V a2 = S::reverse(S::load(f + M - k - L + 1)), b2 = -S::reverse(S::load(f + 2 * M - k - L + 1));
      const V dr = a - a2, di = b + b2;
      const V c = S::load(cosines + k), s = S::load(sines + k);
      v = (a + a2) - (dr * s + di * c);
      r = (b - b2) + (dr * c - di * s);
    }
  };
  // Four values already in registers, read as butterfly inputs 0..3.
  struct QuadInput {
    const Quad& q;
    void load(int32_t i, V& r, V& v) const {
      r = q.r[i];
      v = q.i[i];
    }
  };
  struct SplitOut {
    T* re;
    T* im;
    void store(int32_t i, V r, V v) const {
      S::store(re + i, r);
      S::store(im + i, v);
    }
  };
  struct SwappedPairsOut {
    T* x;
    void store(int32_t i, V r, V v) const { S::storeInterleaved(x + 2 * i, v, r); }
  };

  // The butterfly over the inputs at i, i + step, i + 2 step and i + 3 step of in, before
  // its twiddles: y0 = a + b + c + d, y1 = (a - c) - i (b - d), y2 = (a + c) - (b + d),
  // y3 = (a - c) + i (b - d).
  template <class In>
  static Quad butterfly(const In& in, int32_t i, int32_t step) {
    V ar, ai, br, bi, cr, ci, dr, di;
    in.load(i, ar, ai);
    in.load(i + step, br, bi);
    in.load(i + 2 * step, cr, ci);
    in.load(i + 3 * step, dr, di);
    const V apcR = ar + cr, apcI = ai + ci, amcR = ar - cr, amcI = ai - ci;
    const V bpdR = br + dr, bpdI = bi + di;
    // -i (b - d)
    const V jR = bi - di, jI = dr - br;
    return Quad{{apcR + bpdR, amcR + jR, apcR - bpdR, amcR - jR}, {apcI + bpdI, amcI + jI, apcI - bpdI, amcI - jI}};
  }

  // Outputs 1..3 times their twiddles (w1r, w1i, w2r, w2i, w3r, w3i).
  static void twiddle(Quad& y, const V (&w)[6]) {
    for (int32_t j = 1; j < 4; ++j) {
      const V tr = y.r[j], ti = y.i[j], wr = w[2 * (j - 1)], wi = w[2 * (j - 1) + 1];
      y.r[j] = tr * wr - ti * wi;
      y.i[j] = tr * wi + ti * wr;
    }
  }

  // Stride 1: the vectors run along p and a transpose puts the four outputs of each
  // butterfly next to each other.
  template <class In>
  static void firstPassFrom(const T* w, int32_t m, const In& in, T* yr, T* yi) {
    for (int32_t p = 0; p < m; p += L) {
      Quad y = butterfly(in, p, m);
      const V tw[6] = {S::load(w + p),         S::load(w + m + p),     S::load(w + 2 * m + p),
                       S::load(w + 3 * m + p), S::load(w + 4 * m + p), S::load(w + 5 * m + p)};
      twiddle(y, tw);
      S::storeTransposed4(yr + 4 * p, y.r[0], y.r[1], y.r[2], y.r[3]);
      S::storeTransposed4(yi + 4 * p, y.i[0], y.i[1], y.i[2], y.i[3]);
    }
  }
  static void firstPassSpectrum(const T* w, int32_t m, const T* f, const T* cosines, const T* sines, int32_t M,
                                T* yr, T* yi) {
    if constexpr (kWide)
      if (m < L) return Narrow::firstPassSpectrum(w, m, f, cosines, sines, M, yr, yi);
    firstPassFrom(w, m, FromSpectrum{f, cosines, sines, M}, yr, yi);
  }
  static void firstPassPairs(const T* w, int32_t m, const T* x, T* yr, T* yi) {
    if constexpr (kWide)
      if (m < L) return Narrow::firstPassPairs(w, m, x, yr, yi);
    firstPassFrom(w, m, Pairs{x}, yr, yi);
  }

  // The twiddles of butterfly p of a pass with m = span / 4, in every lane.
  static void splatTwiddles(const T* w, int32_t m, int32_t p, V (&tw)[6]) {
    for (int32_t j = 0; j < 6; ++j) tw[j] = S::splat(w[j * m + p]);
  }

  template <class Out>
  static void storeQuad(const Out& out, int32_t i, int32_t step, const Quad& y) {
    for (int32_t j = 0; j < 4; ++j) out.store(i + j * step, y.r[j], y.i[j]);
  }

  template <class Out>
  static void radix4PassTo(const T* w, int32_t m, int32_t s, const T* xr, const T* xi, const Out& out) {
    const int32_t sm = s * m;
    // p = 0 has unit twiddles (the whole of the last pass): plain butterflies.
    for (int32_t q = 0; q < s; q += L) storeQuad(out, q, s, butterfly(Split{xr, xi}, q, sm));
    for (int32_t p = 1; p < m; ++p) {
      V tw[6];
      splatTwiddles(w, m, p, tw);
      const Split in{xr + s * p, xi + s * p};
      const int32_t y = s * 4 * p;
      for (int32_t q = 0; q < s; q += L) {
        Quad b = butterfly(in, q, sm);
        twiddle(b, tw);
        storeQuad(out, y + q, s, b);
      }
    }
  }
  static void radix4Pass(const T* w, int32_t m, int32_t s, const T* xr, const T* xi, T* yr, T* yi) {
    if constexpr (kWide)
      if (s < L) return Narrow::radix4Pass(w, m, s, xr, xi, yr, yi);
    radix4PassTo(w, m, s, xr, xi, SplitOut{yr, yi});
  }
  static void radix4PassPairs(const T* w, int32_t m, int32_t s, const T* xr, const T* xi, T* x) {
    if constexpr (kWide)
      if (s < L) return Narrow::radix4PassPairs(w, m, s, xr, xi, x);
    radix4PassTo(w, m, s, xr, xi, SwappedPairsOut{x});
  }

  // Two radix-4 passes in one go: the pass of stride s and m = span / 4 (twiddles wa) and
  // the next, of stride 4s and m / 4 (twiddles wb). Butterfly p' of the second pass takes
  // output j of the first pass's butterflies p' + j' m / 4 (j' = 0..3), so each group of
  // sixteen values is loaded and stored once; the butterflies and their order are those of
  // the two passes.
  template <class Out>
  static void radix16PassTo(const T* wa, int32_t m, const T* wb, int32_t s, const T* xr, const T* xi,
                            const Out& out) {
    const int32_t sm = s * m;
    const int32_t mb = m / 4;
    for (int32_t pb = 0; pb < mb; ++pb) {
      V twa[4][6], twb[6];
      for (int32_t j = 0; j < 4; ++j) splatTwiddles(wa, m, pb + j * mb, twa[j]);
      splatTwiddles(wb, mb, pb, twb);
      const int32_t y = 4 * s * 4 * pb;
      for (int32_t q = 0; q < s; q += L) {
        Quad u[4];
        for (int32_t j = 0; j < 4; ++j) {
          const int32_t p = pb + j * mb;
          u[j] = butterfly(Split{xr + s * p, xi + s * p}, q, sm);
          if (p != 0) twiddle(u[j], twa[j]);  // p = 0 has unit twiddles: none applied
        }
        for (int32_t ja = 0; ja < 4; ++ja) {
          const Quad in{{u[0].r[ja], u[1].r[ja], u[2].r[ja], u[3].r[ja]}, {u[0].i[ja], u[1].i[ja], u[2].i[ja], u[3].i[ja]}};
          Quad v = butterfly(QuadInput{in}, 0, 1);
          if (pb != 0) twiddle(v, twb);
          storeQuad(out, y + q + s * ja, 4 * s, v);
        }
      }
    }
  }
  static void radix16Pass(const T* wa, int32_t m, const T* wb, int32_t s, const T* xr, const T* xi, T* yr, T* yi) {
    if constexpr (kWide)
      if (s < L) return Narrow::radix16Pass(wa, m, wb, s, xr, xi, yr, yi);
    radix16PassTo(wa, m, wb, s, xr, xi, SplitOut{yr, yi});
  }
  static void radix16PassPairs(const T* wa, int32_t m, const T* wb, int32_t s, const T* xr, const T* xi, T* x) {
    if constexpr (kWide)
      if (s < L) return Narrow::radix16PassPairs(wa, m, wb, s, xr, xi, x);
    radix16PassTo(wa, m, wb, s, xr, xi, SwappedPairsOut{x});
  }

  // The radix-4 pass of span 32 (m = 8, stride s, twiddles wa) and the two closing passes
  // of radix4x2PassTo (stride 4s, twiddles wb) in one go, so the values are loaded and
  // stored once instead of twice. Butterfly p' (0 or 1) of the span-8 pass takes output ja
  // of the first pass's butterflies p' + 2 j' (j' = 0..3); the radix-2 step then pairs the
  // outputs of p' = 0 and p' = 1. The butterflies and their order are those of the passes.
  template <class Out>
  static void radix32PassTo(const T* wa, const T* wb, int32_t s, const T* xr, const T* xi, const Out& out) {
    const int32_t sm = 8 * s;
    V twa[8][6], twb[6];
    for (int32_t p = 1; p < 8; ++p) splatTwiddles(wa, 8, p, twa[p]);
    splatTwiddles(wb, 2, 1, twb);
    for (int32_t q = 0; q < s; q += L) {
      Quad u[8];
      for (int32_t p = 0; p < 8; ++p) {
        u[p] = butterfly(Split{xr + s * p, xi + s * p}, q, sm);
        if (p != 0) twiddle(u[p], twa[p]);  // p = 0 has unit twiddles: none applied
      }
      for (int32_t ja = 0; ja < 4; ++ja) {
        const Quad even{{u[0].r[ja], u[2].r[ja], u[4].r[ja], u[6].r[ja]}, {u[0].i[ja], u[2].i[ja], u[4].i[ja], u[6].i[ja]}};
        const Quad odd{{u[1].r[ja], u[3].r[ja], u[5].r[ja], u[7].r[ja]}, {u[1].i[ja], u[3].i[ja], u[5].i[ja], u[7].i[ja]}};
        const Quad b0 = butterfly(QuadInput{even}, 0, 1);  // p' = 0: unit twiddles
        Quad b1 = butterfly(QuadInput{odd}, 0, 1);
        twiddle(b1, twb);
        const int32_t o = q + s * ja;
        for (int32_t j = 0; j < 4; ++j) {
          out.store(o + j * 4 * s, b0.r[j] + b1.r[j], b0.i[j] + b1.i[j]);
          out.store(o + (4 + j) * 4 * s, b0.r[j] - b1.r[j], b0.i[j] - b1.i[j]);
        }
      }
    }
  }
  static void radix32Pass(const T* wa, const T* wb, int32_t s, const T* xr, const T* xi, T* yr, T* yi) {
    if constexpr (kWide)
      if (s < L) return Narrow::radix32Pass(wa, wb, s, xr, xi, yr, yi);
    radix32PassTo(wa, wb, s, xr, xi, SplitOut{yr, yi});
  }
  static void radix32PassPairs(const T* wa, const T* wb, int32_t s, const T* xr, const T* xi, T* x) {
    if constexpr (kWide)
      if (s < L) return Narrow::radix32PassPairs(wa, wb, s, xr, xi, x);
    radix32PassTo(wa, wb, s, xr, xi, SwappedPairsOut{x});
  }

  // The radix-4 pass of span 8 (m = 2, stride s) and the closing radix-2 pass of stride 4s
  // in one go: the same butterflies, without storing and reloading the values between them.
  template <class Out>
  static void radix4x2PassTo(const T* w, int32_t s, const T* xr, const T* xi, const Out& out) {
    const int32_t sm = 2 * s;
    V tw[6];
    splatTwiddles(w, 2, 1, tw);
    const Split even{xr, xi}, odd{xr + s, xi + s};
    for (int32_t q = 0; q < s; q += L) {
      const Quad u = butterfly(even, q, sm);  // p = 0: unit twiddles
      Quad v = butterfly(odd, q, sm);         // p = 1
      twiddle(v, tw);
      // The radix-2 pass pairs output j of p = 0 with output j of p = 1.
      for (int32_t j = 0; j < 4; ++j) {
        out.store(q + j * s, u.r[j] + v.r[j], u.i[j] + v.i[j]);
        out.store(q + (4 + j) * s, u.r[j] - v.r[j], u.i[j] - v.i[j]);
      }
    }
  }
  static void radix4x2Pass(const T* w, int32_t s, const T* xr, const T* xi, T* yr, T* yi) {
    if constexpr (kWide)
      if (s < L) return Narrow::radix4x2Pass(w, s, xr, xi, yr, yi);
    radix4x2PassTo(w, s, xr, xi, SplitOut{yr, yi});
  }
  static void radix4x2PassPairs(const T* w, int32_t s, const T* xr, const T* xi, T* x) {
    if constexpr (kWide)
      if (s < L) return Narrow::radix4x2PassPairs(w, s, xr, xi, x);
    radix4x2PassTo(w, s, xr, xi, SwappedPairsOut{x});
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

  // Partitions in groups of kGroup: each group's spectra are streamed once, front to back,
  // and its products are added to the sums in acc bin by bin, in partition order (the
  // first group starts the sums from zero).
  static constexpr int32_t kGroup = 8;

  template <int32_t G>
  static void accumulateGroup(T* acc, const T* const* a, const T* const* b, int32_t M, bool first) {
    const V zero = S::splat(T(0));
    for (int32_t bin = 0; bin < M; bin += L) {
      V r = first ? zero : S::load(acc + bin), i = first ? zero : S::load(acc + M + bin);
      for (int32_t j = 0; j < G; ++j) {
        const V x = S::load(a[j] + bin), y = S::load(a[j] + M + bin);
        const V u = S::load(b[j] + bin), v = S::load(b[j] + M + bin);
        r += x * u - y * v;
        i += x * v + y * u;
      }
      S::store(acc + bin, r);
      S::store(acc + M + bin, i);
    }
  }

  static void multiplyAccumulate(T* acc, const T* impulse, const T* history, int32_t front, int32_t parts,
                                 int32_t M) {
    const size_t N = 2 * static_cast<size_t>(M);
    // The history ring wraps from its last slot to its first after this many partitions.
    const int32_t firstRun = parts - front;
    for (int32_t k0 = 0; k0 < parts; k0 += kGroup) {
      const int32_t g = parts - k0 < kGroup ? parts - k0 : kGroup;
      const T* a[kGroup];
      const T* b[kGroup];
      for (int32_t j = 0; j < g; ++j) {
        const int32_t k = k0 + j;
        a[j] = history + static_cast<size_t>(k < firstRun ? front + k : k - firstRun) * N;
        b[j] = impulse + static_cast<size_t>(k) * N;
      }
      const bool first = k0 == 0;
      switch (g) {
        case 1: accumulateGroup<1>(acc, a, b, M, first); break;
        case 2: accumulateGroup<2>(acc, a, b, M, first); break;
        case 3: accumulateGroup<3>(acc, a, b, M, first); break;
        case 4: accumulateGroup<4>(acc, a, b, M, first); break;
        case 5: accumulateGroup<5>(acc, a, b, M, first); break;
        case 6: accumulateGroup<6>(acc, a, b, M, first); break;
        case 7: accumulateGroup<7>(acc, a, b, M, first); break;
        default: accumulateGroup<kGroup>(acc, a, b, M, first); break;
      }
    }
  }

  // Eight vectors of outputs at a time keep eight sums in flight; whatever is left goes
  // a vector, then a value at a time.
  static void fir(T* y, const T* x, const T* h, int32_t taps, int32_t n) {
    constexpr int32_t R = 8;
    int32_t j = 0;
    for (; j + R * L <= n; j += R * L) {
      V a[R];
      for (int32_t r = 0; r < R; ++r) a[r] = S::splat(T(0));
      for (int32_t k = 0; k < taps; ++k) {
        const V t = S::splat(h[k]);
        for (int32_t r = 0; r < R; ++r) a[r] += t * S::load(x + j + k + r * L);
      }
      for (int32_t r = 0; r < R; ++r) S::store(y + j + r * L, a[r]);
    }
    for (; j + L <= n; j += L) {
      V a = S::splat(T(0));
      for (int32_t k = 0; k < taps; ++k) a += S::splat(h[k]) * S::load(x + j + k);
      S::store(y + j, a);
    }
    for (; j < n; ++j) {
      T a = T(0);
      for (int32_t k = 0; k < taps; ++k) a += h[k] * x[j + k];
      y[j] = a;
    }
  }

  static constexpr qelConvolverKernels<T> table{
      firstPassPairs,   firstPassSpectrum, radix4Pass,  radix4PassPairs,  radix16Pass,        radix16PassPairs,
      radix32Pass,      radix32PassPairs,  radix4x2Pass, radix4x2PassPairs, forwardSplit, multiplyAccumulate,
      fir};
};
