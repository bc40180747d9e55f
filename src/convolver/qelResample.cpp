/*
 * Converts a block of samples between two rates by evaluating a fifth-degree polynomial over the
 * six samples around each output position. leavesUnchanged gates both other methods, so the rates
 * are finite, positive and different wherever they are divided. resampledLength fixes the output
 * count that resample then fills.
 */
#include "convolver/qelResample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

template <typename T, int P>
bool qelResample<T, P>::leavesUnchanged() const {
  // An unordered comparison (a NaN rate) counts as equal rates.
  if (!(m_fFromRate != m_fToRate)) return true;
  return !(std::isfinite(m_fFromRate) && std::isfinite(m_fToRate) && m_fFromRate > 0.0f && m_fToRate > 0.0f);
}

template <typename T, int P>
int32_t qelResample<T, P>::resampledLength(int32_t length) const {
  if (leavesUnchanged()) return length;
  const float ratio = m_fToRate / m_fFromRate;
  const float n = static_cast<float>(length) * ratio;  // the single-precision product decides
  // Negated so that a NaN also takes this exit; from 2^31 on, the cast to int32_t would be
  // undefined.
  if (!(n < 2147483520.0f)) return INT32_MAX;
  return static_cast<int32_t>(n);
}

template <typename T, int P>
void qelResample<T, P>::resample(qelAlignedBuffer<T>& buffer, int32_t length, int32_t& newLength) const {
  if (leavesUnchanged() || length <= 0) {
    newLength = leavesUnchanged() ? length : 0;
    return;
  }
  const float ratio = m_fToRate / m_fFromRate;
  // From 44100 to 88200 the step is 0.5, so output 3 sits at x = 1.5, giving k = 1 and f = 0.5.
  const float step = 1.0f / ratio;  // from the rounded ratio, not from / to
  const int32_t n = resampledLength(length);
  // One sample at half the rate gives 0.5, which truncates to no output.
  if (n <= 0) {
    newLength = 0;
    return;
  }
  const T* s = buffer.pData;
  const int32_t last = length - 1;
  // Positions beyond either end repeat the edge sample: at k = 0, tap(-2) reads s[0].
  auto tap = [&](int64_t j) -> double { return static_cast<double>(s[std::clamp<int64_t>(j, 0, last)]); };
  std::unique_ptr<T[]> out(new T[static_cast<size_t>(n)]);
  for (int32_t i = 0; i < n; ++i) {
    const float x = static_cast<float>(i) * step;
    int64_t k;
    double f;
    if constexpr (sizeof(T) == sizeof(float)) {
      const float fl = std::floor(x);
      k = static_cast<int64_t>(fl);
      f = static_cast<double>(x - fl);
    } else {
      const double xd = static_cast<double>(x);
      const double fl = std::floor(xd);
      k = static_cast<int64_t>(fl);
      f = xd - fl;
    }
    const double pm2 = tap(k - 2), pm1 = tap(k - 1), p0 = tap(k), p1 = tap(k + 1), p2 = tap(k + 2), p3 = tap(k + 3);
    // At f = 0 the result is p0. At f = 1 the five terms sum to 24 * (p1 - p0), which gives p1 up
    // to the rounding of the constant, so neighbouring segments join.
    const double c1 = 16.0 * (p1 - pm1) + 2.0 * (pm2 - p2);
    const double c2 = 16.0 * (pm1 + p1) - pm2 - 30.0 * p0 - p2;
    const double c3 = 66.0 * p1 - 9.0 * pm2 + 39.0 * pm1 - 70.0 * p0 - 33.0 * p2 + 7.0 * p3;
    const double c4 = 13.0 * pm2 - 64.0 * pm1 + 126.0 * p0 - 124.0 * p1 + 61.0 * p2 - 12.0 * p3;
    const double c5 = 50.0 * (p1 - p0) + 25.0 * (pm1 - p2) + 5.0 * (p3 - pm2);
    // The decimal constant, slightly below 1/24, is the one the stored impulses were made with.
    const double value = p0 + (0.04166666666 * f) * (c1 + f * (c2 + f * (c3 + f * (c4 + f * c5))));
    out[i] = static_cast<T>(value);
  }
  // Growing has to wait until the loop is done, because s points into this buffer's storage.
  buffer.grow(n);
  std::memcpy(buffer.pData, out.get(), sizeof(T) * static_cast<size_t>(n));
  newLength = n;
}

template class qelResample<float, 0>;
template class qelResample<double, 1>;
