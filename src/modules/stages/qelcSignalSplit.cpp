/*
 * Computes a pot's filter corner and mixing shares from its position. setup stores the components,
 * picks lowpass or highpass and leaves the rest to setPosition, which replaces the provisional
 * 1000 Hz corner.
 */
#include "modules/stages/qelcSignalSplit.h"

#include "framework/qelNumeric.h"
#include "modules/stages/qelStageRate.h"

#include <algorithm>

template <typename T, int P>
void qelcSignalSplit<T, P>::setup(T fs, T resistance, T capacitance, T position, T resistance2, T taper, int type) {
  m_sampleRate = qelStageRate(fs);
  m_resistance = resistance;
  m_resistance2 = resistance2;
  m_capacitance = capacitance;
  m_blend = position;
  m_taper = taper;
  m_iType = type;
  if (type == 1) {
    m_filter.setLowpass(m_sampleRate, T(1000), T(0.5));
  } else {
    m_filter.setHighpass(m_sampleRate, T(1000), T(0.5));
  }
  setPosition(position);
}

template <typename T, int P>
void qelcSignalSplit<T, P>::setPosition(T x) {
  m_bMuted = x <= T(0.001);
  const T lower = x * m_resistance;
  const T upper = m_resistance - x * m_resistance;
  if (m_iType == 1) {
    const T series = upper + m_resistance2;
    const T rx = qelParallelOf(lower, series);
    m_filter.setFrequency(T(1) / (T(6.283) * rx * m_capacitance));
    // With 100k for both resistors and x = 0.25, lower is 25k and upper 75k: direct share 25/200 =
    // 0.125, filtered share 75/175 = 0.43.
    m_gainA = lower / (lower + upper + m_resistance2);
    m_gainB = upper / (upper + m_resistance2);
    return;
  }
  T bridged = upper;
  // At x = 1 the upper part is 0 ohm; 1 ohm stands in for it, so k stays close to 1.
  if (m_resistance2 > T(0)) bridged = upper > T(0) ? qelParallelOf(upper, m_resistance2) : T(1);
  const T rp = qelParallelOf(lower, bridged);
  const T f = T(1) / (T(6.283) * std::max(rp, T(1)) * m_capacitance);
  m_filter.setFrequency(f);
  const T limit = T(0.45) * m_sampleRate;
  // A corner at twice the limit halves the output gain.
  m_filter.setOutputGain(f > limit ? limit / f : T(1));
  const T k = lower / (lower + bridged);
  m_blend = k > T(0) ? std::min(k, T(1)) : T(0);
}

template class qelcSignalSplit<float, 0>;
template class qelcSignalSplit<double, 1>;
