/*
 * Derives the curve tables and filter settings that the header's per-sample path reads. Each
 * set-up writes the curve choice, the bypass flag and both scales before its table is built,
 * because the build samples transfer() through the passed object and transfer() reads those shared
 * fields. Both end in setupCommon, which also clears the midpoint memory and retunes the filters
 * the two stages share.
 */
#include "modules/cabinet/speaker_dist.h"

#include <cmath>

template <typename T, int P>
speaker_dist<T, P>::speaker_dist() : m_upFilter(1, T(44100)), m_downFilter(1, T(44100)) {}

template <typename T, int P>
T speaker_dist<T, P>::transfer(T x) {
  if (m_bBypass) return x;
  if (m_bLogCurve) return m_m * std::log(T(1) + m_k * x);
  return m_m * std::atan(m_k * x);
}

template <typename T, int P>
void speaker_dist<T, P>::setupStressA(T sampleRate, float stress) {
  m_bLogCurve = true;
  const T s = static_cast<T>(stress);
  m_bBypass = s < T(0.03);
  m_k = T(3) * s;
  m_m = T(2.71) / (T(3) * s + T(1));
  m_lutA.build(T(0), T(2), this, false, 0);
  setupCommon(sampleRate, 0);
}

template <typename T, int P>
void speaker_dist<T, P>::setupStressB(T sampleRate, float stress) {
  m_bLogCurve = false;
  const T s = static_cast<T>(stress);
  m_bBypass = s < T(0.03);
  m_k = T(0.5) * T(0.01) * s;
  // A stress of 10 gives m_k = 0.05 and m_m = 100 / 1.7, about 58.8.
  m_m = T(100) / (T(30) * m_k + T(0.2));
  m_lutB.build(T(0), T(100), this, false, 0);
  setupCommon(sampleRate, 2);
}

template <typename T, int P>
void speaker_dist<T, P>::setupCommon(T fs, int32_t first) {
  m_diffint[first].setup(fs, T(60), T(15000));
  m_diffint[first + 1].setup(T(2) * fs, T(60), T(15000));
  // The stage's integrators leak 0.999 per sample at 44.1 kHz.
  m_diffint[first].m_leak = m_diffint[first].m_coefShort;
  m_diffint[first + 1].m_leak = m_diffint[first + 1].m_coefShort;
  m_prev[0] = m_prev[1] = T(0);
  m_upFilter.setLowpass(fs, T(0.5) * fs, T(0.7));
  m_downFilter.setLowpass(fs, T(0.375) * fs, T(0.7));
}

template class speaker_dist<float, 0>;
template class speaker_dist<double, 1>;
