#pragma once

// The power supply of a maker model: a per-channel supply level (1 full, 0 empty) that
// the output current drains and a charge rate refills, read by the stages through four
// taps, each a slower copy of the one before. The supply also tells the model how
// strongly a drop affects it (influence and dry factor).

#include "dsp/filter/qelFlush.h"
#include "dsp/filter/qelcGenfilter.h"
#include "modules/stages/II_qelcPowerSupply.h"
#include "modules/stages/qelPowerSupplySettings.h"

#include <cmath>

template <typename T, int P>
class qelcPowerSupply final : public II_qelcPowerSupply {
 public:
  qelcPowerSupply() = default;

  // Takes a copy of settings, repairs an unusable capacitor in the caller's record
  // (15 uF), designs the filters and empties the supply (fills it when the record
  // says to start charged). Filter histories run on.
  void prepare(T fs, qelPowerSupplySettings& settings);

  // Tap 0 is the level; taps 1..3 advance their low-pass by one sample when read, so a
  // model reads all four, in order, once per sample and channel.
  T getTapVoltage(int tap, int c) {
    if (tap == 0) return m_tapValue[0][c];
    const T y = m_tapFilter[tap].processFirstOrder(m_tapValue[tap - 1][c], c);
    m_tapValue[tap][c] = y;
    return y;
  }
  // The output current lowers the level; then recharge moves it back towards full.
  void drain(T out, int c) {
    const T r = qelFlush<T>(std::fabs(out));
    const T y = m_smoothing.processFirstOrder(r, c);
    const T i = m_current.processBiquad(y, c);
    const T level = m_tapValue[0][c];
    m_tapValue[0][c] = clampLevel(level - m_drainRate * level * i);
  }
  void recharge(int c) {
    const T level = m_tapValue[0][c];
    m_tapValue[0][c] = clampLevel(level + (T(1) - level) * m_chargeRate);
  }

  double getSupplyLevel() override { return static_cast<double>(m_tapValue[0][0]); }
  double getDryFactor() override;
  double getInfluence() override;

  const qelPowerSupplySettings& settings() const { return m_settings; }
  T chargeRate() const { return m_chargeRate; }
  T drainRate() const { return m_drainRate; }
  T tapCorner() const { return m_tapCorner; }

 private:
  // NaN and anything below 0 give 0, anything above 1 gives 1.
  static T clampLevel(T v) { return v > T(0) ? (v < T(1) ? v : T(1)) : T(0); }

  qelPowerSupplySettings m_settings{};
  T m_chargeRate = 0;
  T m_drainRate = 0;
  T m_tapCorner = 0;
  qelcGenfilter<T, P> m_smoothing;
  qelcGenfilter<T, P> m_current;
  qelcGenfilter<T, P> m_tapFilter[4];  // 1..3 used
  T m_tapValue[4][2] = {};
};

extern template class qelcPowerSupply<float, 0>;
extern template class qelcPowerSupply<double, 1>;
