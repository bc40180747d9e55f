#include "convolver/qelcImpulseConditioner.h"

#include "convolver/qelResample.h"
#include "framework/qelLog.h"
#include "framework/qelNumeric.h"
#include "framework/qelcAllpassSection.h"

#include <cmath>
#include <cstring>

namespace {

// The level rule with the quotient formed in single precision, as the stored impulses assume.
float levelToLinear(float dB) { return std::exp(dB / QEL_DB_FACTOR_SINGLE); }

}  // namespace

template <typename T, int P>
float qelcImpulseConditioner<T, P>::leadingThreshold() {
  return levelToLinear(-32.0f);
}

template <typename T, int P>
float qelcImpulseConditioner<T, P>::trailingThreshold() {
  return levelToLinear(-96.0f);
}

template <typename T, int P>
float qelcImpulseConditioner<T, P>::rmsTarget() {
  return levelToLinear(-55.0f);
}

template <typename T, int P>
void qelcImpulseConditioner<T, P>::normalise(T* x, int32_t length) {
  if (length <= 0) return;
  T peak = T(0);
  double sum = 0.0;
  for (int32_t i = 0; i < length; ++i) {
    const T a = std::fabs(x[i]);
    if (a > peak) peak = a;
    sum += static_cast<double>(x[i]) * static_cast<double>(x[i]);
  }
  const T rms = static_cast<T>(std::sqrt(sum / static_cast<double>(length)));
  if (peak == T(0) || rms == T(0) || std::isnan(rms)) return;
  const T gain = static_cast<T>(rmsTarget()) / rms;
  for (int32_t i = 0; i < length; ++i) x[i] *= gain;
}

template <typename T, int P>
void qelcImpulseConditioner<T, P>::condition(const T* data, int32_t& frames, int32_t channels, float fileRate,
                                             float processingRate, qelAlignedBuffer<T>& x0,
                                             qelAlignedBuffer<T>& x1) {
  const int32_t F = frames;
  x0.release();
  x1.release();
  if (F <= 0) return;
  x0.grow(F);
  x1.grow(F);
  T* a = x0.pData;
  T* b = x1.pData;
  if (channels == 1) {
    std::memcpy(a, data, sizeof(T) * static_cast<size_t>(F));
    std::memcpy(b, data, sizeof(T) * static_cast<size_t>(F));
  } else if (channels == 2) {
    for (int32_t i = 0; i < F; ++i) {
      a[i] = data[2 * i];
      b[i] = data[2 * i + 1];
    }
  }

  // Strict comparisons: a NaN never counts, a sample equal to a threshold does not either.
  const T lead = static_cast<T>(leadingThreshold());
  const T tail = static_cast<T>(trailingThreshold());
  int32_t first = -1;
  for (int32_t i = 0; i < F; ++i) {
    if (std::fabs(a[i]) > lead || std::fabs(b[i]) > lead) {
      first = i;
      break;
    }
  }
  // Nothing loud enough: the impulse is used exactly as read, at the file's rate and level.
  if (first < 0) return;
  int32_t last = first;
  for (int32_t j = F - 1; j >= first; --j) {
    if (std::fabs(a[j]) > tail || std::fabs(b[j]) > tail) {
      last = j;
      break;
    }
  }
  int32_t count = last - first + 1;
  frames = count;
  QEL_LOG(QEL_LOG_VERBOSE, "Triming impulse file to %d samples", count);
  std::memmove(a, a + first, sizeof(T) * static_cast<size_t>(count));
  std::memmove(b, b + first, sizeof(T) * static_cast<size_t>(count));

  if (count > 3) {
    const qelResample<T, P> resampler(fileRate, processingRate);
    // A very high ratio would make an impulse too long to hold: keep its head.
    if (resampler.resampledLength(count) > kMaxLength) {
      const double ratio = static_cast<double>(processingRate) / static_cast<double>(fileRate);
      count = static_cast<int32_t>(static_cast<double>(kMaxLength) / ratio);
      while (count > 0 && resampler.resampledLength(count) > kMaxLength) --count;
    }
    int32_t length = count;
    resampler.resample(x0, count, length);
    resampler.resample(x1, count, length);
    frames = length;
    a = x0.pData;
    b = x1.pData;
  }

  normalise(a, frames);
  normalise(b, frames);
  for (int32_t i = 0; i < frames; ++i) a[i] = qelFlushTiny(a[i]);
  for (int32_t i = 0; i < frames; ++i) b[i] = qelFlushTiny(b[i]);
}

template class qelcImpulseConditioner<float, 0>;
template class qelcImpulseConditioner<double, 1>;
