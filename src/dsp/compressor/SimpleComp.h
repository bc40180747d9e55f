#pragma once

// The gain law of the compressors: threshold and slope (1 / ratio) over a smoothed
// overshoot in decibels.

#include "dsp/compressor/AttRelEnvelope.h"

template <typename T, int P>
class SimpleComp : public AttRelEnvelope<T, P> {
 public:
  // The detector offset: added to powers, levels and overshoots, so no state reaches 0.
  static constexpr double kOffset = 1e-25;

  virtual void setThreshold(T dB) { m_thresholdDb = dB; }
  virtual void setSlope(T slope) { m_slope = slope; }
  virtual T getThreshold() const { return m_thresholdDb; }
  virtual T getSlope() const { return m_slope; }

  T envelopeDb() const { return m_envelopeDb; }

 protected:
  T m_thresholdDb = T(0);
  T m_slope = T(1);
  T m_envelopeDb = static_cast<T>(kOffset);
};
