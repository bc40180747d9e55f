#pragma once

// Attack and release smoothers at one sample rate; times at or below 0.1 ms act as 0.1 ms.

#include "dsp/compressor/EnvelopeDetector.h"

template <typename T, int P>
class AttRelEnvelope {
 public:
  AttRelEnvelope() : m_attack(T(10)), m_release(T(100)) {}
  virtual ~AttRelEnvelope() = default;

  virtual void setAttack(T ms) { m_attack.setTimeConstant(floored(ms)); }
  virtual T getAttack() const { return m_attack.getTimeConstant(); }
  virtual void setRelease(T ms) { m_release.setTimeConstant(floored(ms)); }
  virtual T getRelease() const { return m_release.getTimeConstant(); }
  virtual void setSampleRate(T hz) {
    m_attack.setSampleRate(hz);
    m_release.setSampleRate(hz);
  }
  virtual T getSampleRate() const { return m_attack.getSampleRate(); }

  const EnvelopeDetector<T, P>& attack() const { return m_attack; }
  const EnvelopeDetector<T, P>& release() const { return m_release; }

 protected:
  // Not greater than 0.1 ms (or not a number): 0.1 ms.
  static T floored(T ms) { return ms > T(0.1f) ? ms : T(0.1f); }

  EnvelopeDetector<T, P> m_attack;
  EnvelopeDetector<T, P> m_release;
};
