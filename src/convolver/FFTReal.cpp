#include "convolver/FFTReal.h"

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
FFTReal<T>::FFTReal(int32_t length, qelSimdPath path)
    : m_pKernels(&qelConvolverKernelsFor<T>(path)), m_iLength(length), m_iHalf(length / 2) {
  assert(length >= 32 && (length & (length - 1)) == 0);
  const int32_t M = m_iHalf;
  size_t offset = 0;
  int32_t span = M;
  int32_t stride = 1;
  while (span >= 4) {
    m_passes.push_back(Pass{4, span, stride, offset, 0});
    offset += 6 * static_cast<size_t>(span / 4);
    span /= 4;
    stride *= 4;
  }
  // An odd power of two closes with a radix-2 step, run together with the pass before it.
  if (span == 2) m_passes.back().radix = 8;

  m_twiddles.resize(offset);
  for (const Pass& pass : m_passes) {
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

  // After the first, pairs of radix-4 passes run together, each pair's values loaded and
  // stored once; a radix-4 pass left before the closing radix-8 one runs with it.
  std::vector<Pass> merged{m_passes.front()};
  for (size_t k = 1; k < m_passes.size(); ++k) {
    if (k + 1 < m_passes.size() && m_passes[k].radix == 4) {
      Pass pair = m_passes[k];
      pair.radix = m_passes[k + 1].radix == 4 ? 16 : 32;
      pair.twiddle2 = m_passes[k + 1].twiddle;
      merged.push_back(pair);
      ++k;
    } else {
      merged.push_back(m_passes[k]);
    }
  }
  m_passes = merged;

  m_splitCos.resize(M + 1);
  m_splitSin.resize(M + 1);
  for (int32_t k = 0; k <= M; ++k) {
    double re, im;
    twiddle(k, length, re, im);
    m_splitCos[k] = static_cast<T>(re);
    m_splitSin[k] = static_cast<T>(-im);
  }
  m_work.assign(4 * workStride(), T(0));
}

// Runs the passes after the first, whose output lies in work(2) and work(3), ping-ponging
// between those and work(0), work(1). The last pass writes (im, re) pairs to pairsOut
// when given; else outRe/outIm tell where the split result lies.
template <typename T>
void FFTReal<T>::laterPasses(T* pairsOut, const T*& outRe, const T*& outIm) {
  T* buf[2][2] = {{work(0), work(1)}, {work(2), work(3)}};
  const T* xr = buf[1][0];
  const T* xi = buf[1][1];
  int32_t target = 0;
  // The first pass is never the last (N is at least 32).
  const size_t last = m_passes.size() - 1;
  for (size_t k = 1; k < m_passes.size(); ++k) {
    const Pass& pass = m_passes[k];
    T* yr = buf[target][0];
    T* yi = buf[target][1];
    const T* w = m_twiddles.data() + pass.twiddle;
    const bool toPairs = pairsOut != nullptr && k == last;
    if (pass.radix == 16) {
      const T* w2 = m_twiddles.data() + pass.twiddle2;
      if (toPairs)
        m_pKernels->radix16PassPairs(w, pass.span / 4, w2, pass.stride, xr, xi, pairsOut);
      else
        m_pKernels->radix16Pass(w, pass.span / 4, w2, pass.stride, xr, xi, yr, yi);
    } else if (pass.radix == 32) {
      const T* w2 = m_twiddles.data() + pass.twiddle2;
      if (toPairs)
        m_pKernels->radix32PassPairs(w, w2, pass.stride, xr, xi, pairsOut);
      else
        m_pKernels->radix32Pass(w, w2, pass.stride, xr, xi, yr, yi);
    } else if (pass.radix == 8) {
      if (toPairs)
        m_pKernels->radix4x2PassPairs(w, pass.stride, xr, xi, pairsOut);
      else
        m_pKernels->radix4x2Pass(w, pass.stride, xr, xi, yr, yi);
    } else if (toPairs) {
      m_pKernels->radix4PassPairs(w, pass.span / 4, pass.stride, xr, xi, pairsOut);
    } else {
      m_pKernels->radix4Pass(w, pass.span / 4, pass.stride, xr, xi, yr, yi);
    }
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
  // The even and odd samples are the real and imaginary parts of one complex sequence.
  const Pass& first = m_passes.front();
  m_pKernels->firstPassPairs(m_twiddles.data() + first.twiddle, first.span / 4, x, work(2), work(3));
  const T* Rr;
  const T* Ri;
  laterPasses(nullptr, Rr, Ri);
  f[0] = Rr[0] + Ri[0];
  f[M] = Rr[0] - Ri[0];
  m_pKernels->forwardSplit(f, Rr, Ri, m_splitCos.data(), m_splitSin.data(), M);
}

template <typename T>
void FFTReal<T>::inverse(T* x, const T* f) {
  const int32_t M = m_iHalf;
  // The inverse is the forward transform with real and imaginary parts swapped on the
  // way in and out: the first pass reads them rebuilt from f, the last writes the samples.
  const Pass& first = m_passes.front();
  m_pKernels->firstPassSpectrum(m_twiddles.data() + first.twiddle, first.span / 4, f, m_splitCos.data(),
                                m_splitSin.data(), M, work(2), work(3));
  const T* Rr;
  const T* Ri;
  laterPasses(x, Rr, Ri);
}

template class FFTReal<float>;
template class FFTReal<double>;
