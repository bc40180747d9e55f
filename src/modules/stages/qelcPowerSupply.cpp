/*
 * Turns a supply record into per-sample charge and drain rates, tap filters and starting levels,
 * and tells the stages how strongly a sag reaches them. prepare fills m_settings, and getDryFactor
 * and getInfluence answer from that copy, so they are asked after it.
 */
#include "modules/stages/qelcPowerSupply.h"

#include "framework/qelNumeric.h"
#include "modules/stages/qelStageRate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

template <typename T, int P>
void qelcPowerSupply<T, P>::prepare(T fs, qelPowerSupplySettings& settings) {
  fs = qelStageRate(fs);
  std::memcpy(&m_settings, &settings, sizeof m_settings);
  const float cap = qelSafeFloat(settings.capacitor);
  // The negated test also catches NaN. The repaired value goes into the caller's record first and
  // from there into the copy taken above.
  if (!(cap >= 1.0f)) settings.capacitor = 15.0f;
  m_settings.capacitor = settings.capacitor;

  // The step per sample shrinks as fs grows: at 88200 Hz it is half, which keeps the recovery
  // time.
  m_chargeRate = static_cast<T>(qelSafeFloat(m_settings.chargeSpeed)) * T(44100) / fs;
  m_drainRate = m_chargeRate * static_cast<T>(qelSafeFloat(m_settings.drainFactor));
  // Template 0 is a stiff supply: nothing drains it and one recharge fills it.
  if (m_settings.templateIndex == 0) {
    m_chargeRate = T(1);
    m_drainRate = T(0);
  }
  const T farad = static_cast<T>(qelSafeFloat(settings.capacitor)) * static_cast<T>(1e-6);
  // 15 uF gives a corner of about 1.06 Hz.
  m_tapCorner = T(1) / (std::max(farad, static_cast<T>(1e-12)) * static_cast<T>(62831.85));

  m_smoothing.setLowpass(fs, std::min(T(15), static_cast<T>(0.49) * fs), T(0.5));
  m_current.setLowpass(fs, T(50), T(0.5));
  for (int k = 1; k < 4; ++k) m_tapFilter[k].setLowpass(fs, m_tapCorner, T(0.7));

  // A supply that starts charged starts settled: every tap and its filter at 1.
  const T start = qelIsOn(m_settings.startCharged) ? T(1) : T(0);
  for (int k = 0; k < 4; ++k) {
    for (int c = 0; c < 2; ++c) {
      m_tapValue[k][c] = start;
      if (k > 0 && start > T(0)) m_tapFilter[k].x1[c] = m_tapFilter[k].y1[c] = start;
    }
  }
}

namespace {

// The stored influence, made safe and held to 0..1 (beyond, the tube tables it scales
// would leave their curves).
double influenceOf(const qelPowerSupplySettings& s) {
  return std::fmin(std::fmax(static_cast<double>(qelSafeFloat(s.influence)), 0.0), 1.0);
}

}  // namespace

template <typename T, int P>
double qelcPowerSupply<T, P>::getDryFactor() {
  if (m_settings.templateIndex == 0) return 1.0;
  // A fixed value; the formula below would give 0.875 for the 0.25 that getInfluence reports here.
  if (!qelIsOn(m_settings.influenceValid)) return 0.75;
  return 1.0 - influenceOf(m_settings) / 2.0;
}

template <typename T, int P>
double qelcPowerSupply<T, P>::getInfluence() {
  if (m_settings.templateIndex == 0) return 0.0;
  if (!qelIsOn(m_settings.influenceValid)) return 0.25;
  return influenceOf(m_settings);
}

template class qelcPowerSupply<float, 0>;
template class qelcPowerSupply<double, 1>;
