#pragma once

// An analysis window with its reciprocals, for the tuners and the spectrum display:
// a window table, the table of 1 / weight (1 where a weight is 0), the gain that
// restores the level of a windowed signal (length / sum of the weights), the length
// and the window type. Built once (it allocates); apply() allocates nothing.

#include "framework/qelAlignedBuffer.h"

#include <cstdint>

template <typename T>
class qelAlignedBufferPair {
 public:
  static constexpr int32_t kRectangle = 0;
  static constexpr int32_t kHann = 1;

  // A window of length points (at least 2) of the given type; an unknown type gives
  // the rectangle.
  qelAlignedBufferPair(int32_t length, int32_t type);

  // destination[i] = source[offset + i * step] * w[i] for i = 0 .. length - 1; source and
  // destination may be the same buffer when step is 1 and offset 0. Returns 1.
  int32_t apply(const T* source, T* destination, int32_t step, int32_t offset) const;

  const T* window() const { return m_window.pData; }
  const T* reciprocal() const { return m_reciprocal.pData; }
  T gain() const { return m_gain; }
  int32_t length() const { return m_iLength; }
  int32_t type() const { return m_iType; }

 private:
  qelAlignedBuffer<T> m_window;
  qelAlignedBuffer<T> m_reciprocal;
  T m_gain = 1;
  int32_t m_iLength = 0;
  int32_t m_iType = kRectangle;
};

extern template class qelAlignedBufferPair<float>;
extern template class qelAlignedBufferPair<double>;
