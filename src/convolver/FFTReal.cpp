#include "convolver/FFTReal.h"

#include "convolver/qelSimd.h"

#include <cassert>
#include <cmath>

namespace {

// e^(-2 pi i k / n) computed in double from the exact angle.
void twiddle(int64_t k, int64_t n, double& re, double& im) {
  const double angle = 2.0 * M_PI * static_cast<double>(k) / static_cast<double>(n);
  re = std::cos(angle);
  im = -std::sin(angle);
}

}  // namespace

template <typename T>
FFTReal<T>::FFTReal(int32_t length) : m_iLength(length), m_iHalf(length / 2) {
  assert(length >= 32 && (length & (length - 1)) == 0);
  const int32_t M = m_iHalf;
  size_t offset = 0;
  int32_t span = M;
  int32_t stride = 1;
  while (span >= 4) {
    m_passes.push_back(Pass{4, span, stride, offset});
    offset += 6 * static_cast<size_t>(span / 4);
    span /= 4;
    stride *= 4;
  }
  if (span == 2) m_passes.push_back(Pass{2, span, stride, offset});

  m_twiddles.resize(offset);
  for (const Pass& pass : m_passes) {
    if (pass.radix != 4) continue;
    const int32_t m = pass.span / 4;
    T* w = m_twiddles.data() + pass.twiddle;
    for (int32_t p = 0; p < m; ++p) {
      for (int32_t j = 1; j <= 3; ++j) {
        double re, im;
        twiddle(static_cast<int64_t>(j) * p, pass.span, re, im);
        w[(2 * (j - 1)) * m + p] = static_cast<T>(re);
        w[(2 * (j - 1) + 1) * m + p] = static_cast<T>(im);
      }
    }
  }

  m_splitCos.resize(M + 1);
  m_splitSin.resize(M + 1);
  for (int32_t k = 0; k <= M; ++k) {
    double re, im;
    twiddle(k, length, re, im);
    m_splitCos[k] = static_cast<T>(re);
    m_splitSin[k] = static_cast<T>(-im);
  }
  m_work.assign(4 * static_cast<size_t>(M), T(0));
}

// First pass: stride 1, so the vectors run along p and a transpose puts the four
// outputs of each butterfly next to each other.
template <typename T>
void FFTReal<T>::firstPass(const Pass& pass, const T* xr, const T* xi, T* yr, T* yi) const {
  using V = typename qelSimd<T>::V;
  constexpr int32_t L = qelSimd<T>::lanes;
  const int32_t m = pass.span / 4;
  const T* w = m_twiddles.data() + pass.twiddle;
  for (int32_t p = 0; p < m; p += L) {
    const V ar = qelSimd<T>::load(xr + p), ai = qelSimd<T>::load(xi + p);
    const V br = qelSimd<T>::load(xr + p + m), bi = qelSimd<T>::load(xi + p + m);
    const V cr = qelSimd<T>::load(xr + p + 2 * m), ci = qelSimd<T>::load(xi + p + 2 * m);
    const V dr = qelSimd<T>::load(xr + p + 3 * m), di = qelSimd<T>::load(xi + p + 3 * m);
    const V w1r = qelSimd<T>::load(w + p), w1i = qelSimd<T>::load(w + m + p);
    const V w2r = qelSimd<T>::load(w + 2 * m + p), w2i = qelSimd<T>::load(w + 3 * m + p);
    const V w3r = qelSimd<T>::load(w + 4 * m + p), w3i = qelSimd<T>::load(w + 5 * m + p);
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
    qelSimd<T>::storeTransposed4(yr + 4 * p, y0r, y1r, y2r, y3r);
    qelSimd<T>::storeTransposed4(yi + 4 * p, y0i, y1i, y2i, y3i);
  }
}

template <typename T>
void FFTReal<T>::radix4Pass(const Pass& pass, const T* xr, const T* xi, T* yr, T* yi) const {
  using V = typename qelSimd<T>::V;
  constexpr int32_t L = qelSimd<T>::lanes;
  const int32_t m = pass.span / 4;
  const int32_t s = pass.stride;
  const T* w = m_twiddles.data() + pass.twiddle;
  // p = 0 has unit twiddles (the whole of the last pass): plain butterflies.
  for (int32_t q = 0; q < s; q += L) {
    const V ar = qelSimd<T>::load(xr + q), ai = qelSimd<T>::load(xi + q);
    const V br = qelSimd<T>::load(xr + q + s * m), bi = qelSimd<T>::load(xi + q + s * m);
    const V cr = qelSimd<T>::load(xr + q + 2 * s * m), ci = qelSimd<T>::load(xi + q + 2 * s * m);
    const V dr = qelSimd<T>::load(xr + q + 3 * s * m), di = qelSimd<T>::load(xi + q + 3 * s * m);
    const V apcR = ar + cr, apcI = ai + ci, amcR = ar - cr, amcI = ai - ci;
    const V bpdR = br + dr, bpdI = bi + di;
    const V jR = bi - di, jI = dr - br;
    qelSimd<T>::store(yr + q, apcR + bpdR);
    qelSimd<T>::store(yi + q, apcI + bpdI);
    qelSimd<T>::store(yr + q + s, amcR + jR);
    qelSimd<T>::store(yi + q + s, amcI + jI);
    qelSimd<T>::store(yr + q + 2 * s, apcR - bpdR);
    qelSimd<T>::store(yi + q + 2 * s, apcI - bpdI);
    qelSimd<T>::store(yr + q + 3 * s, amcR - jR);
    qelSimd<T>::store(yi + q + 3 * s, amcI - jI);
  }
  for (int32_t p = 1; p < m; ++p) {
    const V w1r = qelSimd<T>::splat(w[p]), w1i = qelSimd<T>::splat(w[m + p]);
    const V w2r = qelSimd<T>::splat(w[2 * m + p]), w2i = qelSimd<T>::splat(w[3 * m + p]);
    const V w3r = qelSimd<T>::splat(w[4 * m + p]), w3i = qelSimd<T>::splat(w[5 * m + p]);
    const T* xa = xr + s * p;
    const T* xb = xi + s * p;
    T* ya = yr + s * 4 * p;
    T* yb = yi + s * 4 * p;
    const int32_t sm = s * m;
    for (int32_t q = 0; q < s; q += L) {
      const V ar = qelSimd<T>::load(xa + q), ai = qelSimd<T>::load(xb + q);
      const V br = qelSimd<T>::load(xa + q + sm), bi = qelSimd<T>::load(xb + q + sm);
      const V cr = qelSimd<T>::load(xa + q + 2 * sm), ci = qelSimd<T>::load(xb + q + 2 * sm);
      const V dr = qelSimd<T>::load(xa + q + 3 * sm), di = qelSimd<T>::load(xb + q + 3 * sm);
      const V apcR = ar + cr, apcI = ai + ci, amcR = ar - cr, amcI = ai - ci;
      const V bpdR = br + dr, bpdI = bi + di;
      const V jR = bi - di, jI = dr - br;
      const V t1r = amcR + jR, t1i = amcI + jI;
      const V t2r = apcR - bpdR, t2i = apcI - bpdI;
      const V t3r = amcR - jR, t3i = amcI - jI;
      qelSimd<T>::store(ya + q, apcR + bpdR);
      qelSimd<T>::store(yb + q, apcI + bpdI);
      qelSimd<T>::store(ya + q + s, t1r * w1r - t1i * w1i);
      qelSimd<T>::store(yb + q + s, t1r * w1i + t1i * w1r);
      qelSimd<T>::store(ya + q + 2 * s, t2r * w2r - t2i * w2i);
      qelSimd<T>::store(yb + q + 2 * s, t2r * w2i + t2i * w2r);
      qelSimd<T>::store(ya + q + 3 * s, t3r * w3r - t3i * w3i);
      qelSimd<T>::store(yb + q + 3 * s, t3r * w3i + t3i * w3r);
    }
  }
}

template <typename T>
void FFTReal<T>::radix2Pass(const Pass& pass, const T* xr, const T* xi, T* yr, T* yi) const {
  using V = typename qelSimd<T>::V;
  constexpr int32_t L = qelSimd<T>::lanes;
  const int32_t s = pass.stride;
  for (int32_t q = 0; q < s; q += L) {
    const V ar = qelSimd<T>::load(xr + q), ai = qelSimd<T>::load(xi + q);
    const V br = qelSimd<T>::load(xr + q + s), bi = qelSimd<T>::load(xi + q + s);
    qelSimd<T>::store(yr + q, ar + br);
    qelSimd<T>::store(yi + q, ai + bi);
    qelSimd<T>::store(yr + q + s, ar - br);
    qelSimd<T>::store(yi + q + s, ai - bi);
  }
}

// Runs every pass, ping-ponging between the two halves of m_work. The input lies in the
// first half, its arrays in either order; outRe/outIm tell where the result lies.
template <typename T>
void FFTReal<T>::complexForward(const T* inRe, const T* inIm, const T*& outRe, const T*& outIm) {
  const int32_t M = m_iHalf;
  T* buf[2][2] = {{m_work.data(), m_work.data() + M}, {m_work.data() + 2 * M, m_work.data() + 3 * M}};
  const T* xr = inRe;
  const T* xi = inIm;
  int32_t target = 1;
  for (const Pass& pass : m_passes) {
    T* yr = buf[target][0];
    T* yi = buf[target][1];
    if (pass.radix == 2)
      radix2Pass(pass, xr, xi, yr, yi);
    else if (pass.stride == 1)
      firstPass(pass, xr, xi, yr, yi);
    else
      radix4Pass(pass, xr, xi, yr, yi);
    xr = yr;
    xi = yi;
    target ^= 1;
  }
  outRe = xr;
  outIm = xi;
}

template <typename T>
void FFTReal<T>::forward(T* f, const T* x) {
  const int32_t M = m_iHalf;
  T* zr = m_work.data();
  T* zi = zr + M;
  qelSimd<T>::deinterleave(x, zr, zi, M);
  const T* Rr;
  const T* Ri;
  complexForward(zr, zi, Rr, Ri);

  // Z = E + i O with E, O the spectra of the even and odd samples; X[k] = E[k] + W^k O[k].
  f[0] = Rr[0] + Ri[0];
  f[M] = Rr[0] - Ri[0];
  using S = qelSimd<T>;
  using V = typename S::V;
  constexpr int32_t L = S::lanes;
  const T half = T(0.5);
  auto scalarBin = [&](int32_t k) {
    const T zrk = Rr[k], zik = Ri[k], zrm = Rr[M - k], zim = Ri[M - k];
    const T er = half * (zrk + zrm), ei = half * (zik - zim);
    const T orr = half * (zik + zim), oi = half * (zrm - zrk);
    const T c = m_splitCos[k], s = m_splitSin[k];
    f[k] = er + c * orr + s * oi;
    f[M + k] = -(ei + c * oi - s * orr);
  };
  for (int32_t k = 1; k < L; ++k) scalarBin(k);
  const V vhalf = S::splat(half);
  for (int32_t k = L; k < M; k += L) {
    const V zrk = S::load(Rr + k), zik = S::load(Ri + k);
    const V zrm = S::reverse(S::load(Rr + M - k - L + 1)), zim = S::reverse(S::load(Ri + M - k - L + 1));
    const V er = vhalf * (zrk + zrm), ei = vhalf * (zik - zim);
    const V orr = vhalf * (zik + zim), oi = vhalf * (zrm - zrk);
    const V c = S::load(m_splitCos.data() + k), s = S::load(m_splitSin.data() + k);
    S::store(f + k, er + c * orr + s * oi);
    S::store(f + M + k, -(ei + c * oi - s * orr));
  }
}

template <typename T>
void FFTReal<T>::inverse(T* x, const T* f) {
  const int32_t M = m_iHalf;
  T* zr = m_work.data();
  T* zi = zr + M;
  // Twice E + i O rebuilt from X[k] and conj X[M - k]; the factor 2 makes the unscaled
  // M-point inverse give N x.
  zr[0] = f[0] + f[M];
  zi[0] = f[0] - f[M];
  using S = qelSimd<T>;
  using V = typename S::V;
  constexpr int32_t L = S::lanes;
  auto scalarBin = [&](int32_t k) {
    const T a = f[k], b = -f[M + k];
    const T a2 = f[M - k], b2 = -f[2 * M - k];
    const T dr = a - a2, di = b + b2;
    const T c = m_splitCos[k], s = m_splitSin[k];
    zr[k] = (a + a2) - (dr * s + di * c);
    zi[k] = (b - b2) + (dr * c - di * s);
  };
  for (int32_t k = 1; k < L; ++k) scalarBin(k);
  for (int32_t k = L; k < M; k += L) {
    const V a = S::load(f + k), b = -S::load(f + M + k);
    const V a2 = S::reverse(S::load(f + M - k - L + 1)), b2 = -S::reverse(S::load(f + 2 * M - k - L + 1));
    const V dr = a - a2, di = b + b2;
    const V c = S::load(m_splitCos.data() + k), s = S::load(m_splitSin.data() + k);
    S::store(zr + k, (a + a2) - (dr * s + di * c));
    S::store(zi + k, (b - b2) + (dr * c - di * s));
  }
  // The inverse is the forward transform with real and imaginary parts swapped on the
  // way in and out.
  const T* Rr;
  const T* Ri;
  complexForward(zi, zr, Rr, Ri);
  qelSimd<T>::interleave(Ri, Rr, x, M);
}

template class FFTReal<float>;
template class FFTReal<double>;
