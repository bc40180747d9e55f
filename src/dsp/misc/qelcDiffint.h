#pragma once

// Integrate, shape, differentiate: a leaky integrator and a differentiator per channel with gains
// that keep the result independent of the sample rate, plus a pair of band-limiting filters.

#include "dsp/filter/qelcGenfilter.h"

template <typename T, int P>
class qelcDiffint {
 public:
  qelcDiffint();
  virtual ~qelcDiffint() = default;

  // Clears all history and designs the band limits (the low-pass corner stays below 0.49 fs).
  void setup(T sampleRate, T fLow, T fHigh);

  T integrate(int channel, T x) {
    m_state[channel] = (m_state[channel] + x) * m_leak;
    return m_state[channel] * m_integGain;
  }

  T differentiate(int channel, T v) {
    const T result = (v - m_prev[channel]) * m_diffGain;
    m_prev[channel] = v;
    return result;
  }

  T m_prev[2] = {};   // last value seen by the differentiator
  T m_state[2] = {};  // integrator state
  T m_diffGain = T(1);
  T m_integGain = T(1);
  T m_leak = T(0);     // per-sample integrator leak; owners may overwrite it after setup
  T m_coefShort = T(0);  // 0.999 at 44.1 kHz
  T m_coefLong = T(0);   // 0.9997 at 44.1 kHz
  qelcGenfilter<T, P> m_highpass;
  qelcGenfilter<T, P> m_lowpass;
};

extern template class qelcDiffint<float, 0>;
extern template class qelcDiffint<double, 1>;
