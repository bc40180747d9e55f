#include "dsp/analysis/qelAlignedBufferPair.h"

#include <cmath>

template <typename T>
qelAlignedBufferPair<T>::qelAlignedBufferPair(int32_t length, int32_t type)
    : m_iLength(length < 2 ? 2 : length), m_iType(type == kHann ? kHann : kRectangle) {
  m_window.allocate(m_iLength);
  m_reciprocal.allocate(m_iLength);
  T* w = m_window.pData;
  T* r = m_reciprocal.pData;
  double sum = 0;
  for (int32_t i = 0; i < m_iLength; ++i) {
    w[i] = 1;
    if (m_iType == kHann)
      w[i] *= static_cast<T>(0.5 - 0.5 * std::cos(6.283185307179586 * i / static_cast<double>(m_iLength - 1)));
    r[i] = w[i] == 0 ? T(1) : T(1) / w[i];
    sum += static_cast<double>(w[i]);
  }
  m_gain = static_cast<T>(m_iLength / sum);
}

template <typename T>
int32_t qelAlignedBufferPair<T>::apply(const T* source, T* destination, int32_t step, int32_t offset) const {
  const T* w = m_window.pData;
  for (int32_t i = 0; i < m_iLength; ++i) destination[i] = source[offset + i * step] * w[i];
  return 1;
}

template class qelAlignedBufferPair<float>;
template class qelAlignedBufferPair<double>;
