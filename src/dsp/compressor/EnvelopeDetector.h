#pragma once

// A one-pole smoother with a time constant: after the time a step has moved by 1 - 1/e
// of its height.

#include <cmath>

template <typename T, int P>
class EnvelopeDetector {
 public:
  explicit EnvelopeDetector(T timeMs = T(1), T sampleRate = T(44100)) : m_sampleRate(sampleRate), m_timeMs(timeMs) {
    updateCoefficient();
  }
  virtual ~EnvelopeDetector() = default;

  virtual void setTimeConstant(T ms) {
    m_timeMs = ms;
    updateCoefficient();
  }
  virtual T getTimeConstant() const { return m_timeMs; }
  virtual void setSampleRate(T hz) {
    m_sampleRate = hz;
    updateCoefficient();
  }
  virtual T getSampleRate() const { return m_sampleRate; }
  virtual void updateCoefficient() {
    m_coefficient = static_cast<T>(
        std::exp(-1000.0 / (static_cast<double>(m_timeMs) * static_cast<double>(m_sampleRate))));
  }

  T coefficient() const { return m_coefficient; }

  [[gnu::always_inline]] void smooth(T input, T& state) const { state = input + m_coefficient * (state - input); }

 protected:
  T m_sampleRate;
  T m_timeMs;
  T m_coefficient = T(0);
};
