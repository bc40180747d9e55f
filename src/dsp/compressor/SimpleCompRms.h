#pragma once

// The RMS compressor's detector and gain step: the summed power of both channels averaged
// over a short window, its level in true decibels, the overshoot above the threshold
// smoothed with the attack (rising) or release (falling or equal) time, and the gain of
// the slope over it. A mono owner passes its sample as both inputs.

#include "dsp/compressor/SimpleComp.h"

#include <algorithm>
#include <cmath>

template <typename T, int P>
class SimpleCompRms : public SimpleComp<T, P> {
  using Base = SimpleComp<T, P>;

 public:
  // 20 / ln 10 and ln 10 / 20: the detector works in true decibels.
  static constexpr double kDbPerNeper = 8.685889638065037;
  static constexpr double kNeperPerDb = 0.11512925464970228;
  // A ratio below 1 raises the level above the threshold; no gain beyond this.
  static constexpr double kMaxGainDb = 48.0;

  SimpleCompRms() : m_rmsWindow(T(5)) {}

  void setSampleRate(T hz) override {
    Base::setSampleRate(hz);
    m_rmsWindow.setSampleRate(hz);
  }
  virtual void resetState() {
    this->m_envelopeDb = static_cast<T>(Base::kOffset);
    m_meanSquare = static_cast<T>(Base::kOffset);
  }
  virtual void setWindow(T ms) { m_rmsWindow.setTimeConstant(ms); }
  virtual T getWindow() const { return m_rmsWindow.getTimeConstant(); }

  const EnvelopeDetector<T, P>& window() const { return m_rmsWindow; }
  T meanSquare() const { return m_meanSquare; }

  [[gnu::always_inline]] T computeGain(T in1, T in2) {
    const T offset = static_cast<T>(Base::kOffset);
    const T s = in1 * in1 + in2 * in2 + offset;
    m_rmsWindow.smooth(s, m_meanSquare);
    const T level = static_cast<T>(std::log(static_cast<double>(std::fabs(std::sqrt(m_meanSquare)) + offset)) *
                                   kDbPerNeper);
    T over = level - this->m_thresholdDb;
    if (!(over > T(0))) over = T(0);
    over = over + offset;
    const EnvelopeDetector<T, P>& d = over > this->m_envelopeDb ? this->m_attack : this->m_release;
    d.smooth(over, this->m_envelopeDb);
    const T gainDb = std::min((this->m_envelopeDb - offset) * (this->m_slope - T(1)), static_cast<T>(kMaxGainDb));
    return static_cast<T>(std::exp(static_cast<double>(gainDb) * kNeperPerDb));
  }

  T getReductionReading() const { return (T(1) / this->m_slope - T(1)) * this->m_envelopeDb; }

 protected:
  EnvelopeDetector<T, P> m_rmsWindow;
  T m_meanSquare = static_cast<T>(Base::kOffset);
};
