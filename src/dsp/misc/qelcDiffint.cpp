/*
 * Derives the sample-rate-dependent leak and gains that the inline integrator and differentiator
 * apply to each sample, and designs the two band filters.
 */
#include "dsp/misc/qelcDiffint.h"

#include <cmath>

template <typename T, int P>
qelcDiffint<T, P>::qelcDiffint() : m_highpass(1, T(44100)), m_lowpass(1, T(44100)) {}

template <typename T, int P>
void qelcDiffint<T, P>::setup(T fs, T fLow, T fHigh) {
  m_prev[0] = m_prev[1] = T(0);
  m_state[0] = m_state[1] = T(0);
  m_highpass.clearHistory();
  m_highpass.setHighpass(fs, fLow, T(0.5f));
  m_lowpass.clearHistory();
  m_lowpass.setLowpass(fs, fHigh, T(0.7f));
  const double k = 44100.0 / static_cast<double>(fs);
  // Raising the leak to 44100 / fs keeps the decay per second: at 88200 Hz, k = 0.5 gives about
  // 0.9995 per sample.
  m_coefShort = static_cast<T>(std::pow(0.999, k));
  m_coefLong = static_cast<T>(std::pow(0.9997, k));
  m_diffGain = static_cast<T>(static_cast<double>(fs) / 44100.0);
  m_integGain = static_cast<T>(k);
  m_leak = m_coefLong;
}

template class qelcDiffint<float, 0>;
template class qelcDiffint<double, 1>;
