#pragma once

// A window table for the measurements' FFTs: 0 Hamming, 1 Hann, 4 decaying ramp,
// 5 rectangular (applying it removes the straight line through the ends), 6 triangle.
// Types 2 and 3 do not exist and give the rectangular table.

#include "framework/qelAlignedBuffer.h"

#include <cstdint>

class qelFFTWindow {
 public:
  qelFFTWindow(int32_t length, int32_t type, float scale);

  // signal holds length() samples.
  void apply(float* signal) const;

  int32_t length() const { return m_iLength; }
  int32_t type() const { return m_iType; }
  float gain() const { return m_fGain; }
  const float* window() const { return m_window.pData; }
  const float* inverse() const { return m_inverse.pData; }

 private:
  qelAlignedBuffer<float> m_window;
  qelAlignedBuffer<float> m_inverse;
  float m_fGain = 1.0f;
  int32_t m_iLength = 0;
  int32_t m_iType = 0;
};
