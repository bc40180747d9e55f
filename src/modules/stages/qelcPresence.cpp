/*
 * Translates the two knob positions and the component values into the designs of two first-order
 * sections. Both are computed in one pass because the presence pot's setting rp also enters rn,
 * the resistance the resonance section works with.
 */
#include "modules/stages/qelcPresence.h"

#include "framework/qelNumeric.h"
#include "modules/stages/qelStageRate.h"

#include <algorithm>
#include <cmath>

namespace {

// A ratio as a level in the system's decibel; silence for a ratio of 0 or less.
template <typename T>
T levelOf(T ratio) {
  return ratio > T(0) ? static_cast<T>(QEL_DB_FACTOR) * std::log(ratio) : static_cast<T>(QEL_DB_SILENCE);
}

template <typename T>
T clamp01(T v) {
  // NaN fails the comparison and becomes 0.
  return v > T(0) ? std::min(v, T(1)) : T(0);
}

}  // namespace

template <typename T, int P>
void qelcPresence<T, P>::update() {
  const T fs = qelStageRate(m_sampleRate);
  const T tiny = static_cast<T>(1e-12);
  // Runs against the knob: position 2 gives 0.8, position 10 gives 0.
  const T t = clamp01(T(1) - m_presencePosition / T(10));
  const T rp = m_presencePot * qelPotTaper(static_cast<T>(0.15), t);
  const T r1 = qelParallelOf(m_r1, rp) / qelParallelOf(m_r1, m_presencePot);
  const T f1 = T(1) / (static_cast<T>(6.283185) * std::max(m_r1, tiny) * std::max(m_c1, tiny));
  m_filterA.setLowpassShelf(fs, f1, levelOf(r1), T(0.5));

  const T s = clamp01(m_resonancePosition / T(10));
  const T rr = m_resonancePot * qelPotTaper(static_cast<T>(0.05), s);
  const T rn = m_r2 + qelParallelOf(m_r1, rp);
  const T h = qelParallelOf(rn, rr);
  const T r2 = rn / (rr + rn);
  const T f2 = T(1) / (static_cast<T>(6.283185) * std::max(m_c2, tiny) * std::max(h, tiny));
  // A resonance pot near 0 ohm makes h tiny and f2 huge, so the corner is held below half the
  // sample rate.
  m_filterB.setHighpassMix(fs, std::min(f2, static_cast<T>(0.49) * fs), levelOf(r2), T(0.5));
}

template class qelcPresence<float, 0>;
template class qelcPresence<double, 1>;
