/*
 * The constructor fills a window table, its reciprocals and its gain, and apply multiplies the
 * table into a signal in place. Type 5 leaves the table aside there and subtracts a line instead.
 */
#include "convolver/measure/qelFFTWindow.h"

#include <cmath>

qelFFTWindow::qelFFTWindow(int32_t length, int32_t type, float scale) : m_iLength(length < 0 ? 0 : length), m_iType(type) {
  m_window.allocate(m_iLength);
  m_inverse.allocate(m_iLength);
  float* w = m_window.pData;
  const int32_t n = m_iLength;
  for (int32_t i = 0; i < n; ++i) w[i] = scale;
  // Dividing by n - 1 ends the cosine on a full period, so both ends match: 0.08 for type 0, 0 for
  // type 1, before scaling.
  const float divisor = static_cast<float>(n - 1);
  const double twoPi = 6.283185307179586;
  switch (type) {
    case 0:
      for (int32_t i = 0; i < n; ++i) w[i] *= static_cast<float>(0.54 - 0.46 * std::cos(twoPi * i / divisor));
      break;
    case 1:
      for (int32_t i = 0; i < n; ++i) w[i] *= static_cast<float>(0.5 - 0.5 * std::cos(twoPi * i / divisor));
      break;
    case 4: {
      // Filled from the end, where the weight is 0; halfway, at j = n / 2, it is about 0.79.
      const double ln001 = std::log(static_cast<double>(0.01f));
      const double nn = static_cast<double>(n);
      for (int32_t j = 0; j < n; ++j)
        w[n - 1 - j] *= static_cast<float>(5.0 * (j / nn) * std::exp(static_cast<double>(j) * j * ln001 / (nn * nn)));
      break;
    }
    case 6: {
      // For n = 8 the factors are 0, 0.25, 0.5, 0.75, 1, 0.75, 0.5, 0.25.
      const float step = 2.0f / static_cast<float>(n);
      float o = 0.0f;
      for (int32_t i = 0; i < n; ++i) {
        w[i] *= o;
        o += i < n / 2 ? step : -step;
      }
      break;
    }
    default:
      break;
  }
  double sum = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    // A zero entry gets the inverse 1, avoiding a division by zero.
    m_inverse.pData[i] = w[i] != 0.0f ? 1.0f / w[i] : 1.0f;
    sum += w[i];
  }
  // The scale cancels, leaving the reciprocal of the unscaled table's mean, about 2 for Hann.
  m_fGain = sum != 0.0 ? static_cast<float>(scale * n / sum) : 1.0f;
}

void qelFFTWindow::apply(float* signal) const {
  const int32_t n = m_iLength;
  if (n == 0) return;
  if (m_iType == 5) {
    const float first = signal[0];
    const float slope = (signal[n - 1] - first) / static_cast<float>(n);
    for (int32_t i = 0; i < n; ++i) signal[i] -= first + static_cast<float>(i) * slope;
    return;
  }
  for (int32_t i = 0; i < n; ++i) signal[i] *= m_window.pData[i];
}
