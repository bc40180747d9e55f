#pragma once

// Allpass sweep: six first-order allpass stages whose common coefficient an LFO moves (sine) or
// two blended chains of three along a ramp, a feedback path, an optional pre-delay and a colour
// filter ahead of the dry/wet mix. Coefficient and blend window come from tables.

#include "dsp/delay/qelcDelayline.h"
#include "dsp/filter/qelcGenfilter.h"
#include "dsp/lut/qelcAutoLut.h"
#include "dsp/lut/qelcLutTransferFunction.h"
#include "dsp/phaser/qelPhaserSettings.h"

#include <cmath>
#include <cstdint>
#include <memory>

template <typename T, int P>
class qelcPhaser : public qelcLutTransferFunction<T, P> {
 public:
  static constexpr float kTwoPi = 6.283185f;
  // The sweep controls' ranges (Hz). Below zero a sweep frequency would put the allpass
  // coefficient beyond +-1 (at minus half the rate it divides by zero): such a stored
  // frequency acts as its range's lower end.
  static constexpr float kFromLowest = 100.0f, kFromHighest = 500.0f;
  static constexpr float kToLowest = 200.0f, kToHighest = 2000.0f;

  qelcPhaser();
  ~qelcPhaser() override = default;

  // While the tables are filled: the allpass coefficient over the LFO phase, or sin(x / 2).
  T transfer(T x) override;

  // Prepares every factor and both tables for a rate; creates the pre-delay lines on first use.
  void applySettings(T sampleRate, const qelPhaserSettings* settings);
  void setDelay(T ms);  // may allocate or free the delay lines
  void setFromFrequency(T hz, bool rebuild);
  void setToFrequency(T hz, bool rebuild);
  void setLinear(bool linear, bool rebuild);
  void setShape(int32_t shape, bool rebuild);
  void setRate(T hz) { m_fPhaseIncrement = hz / m_fSampleRate * T(kTwoPi); }
  void setFeedback(T value) { m_fFeedback = (value < T(9.5f) ? value : T(9.5f)) * T(0.1f); }
  void setDepth(T value) {
    m_fWet = value * T(0.1f);
    m_fDry = T(1) - m_fWet;
  }
  void setStereoWidth(T value);
  void setFilterGain(T dB) { m_filter.setGain(dB); }
  // Refills both tables in place.
  void rebuildTables();
  // Once per block: after a change of channel count channel 1 returns to its lag behind channel 0.
  void syncStereoPhase(int32_t channels);

  T processSwept(T x, int32_t c);
  T processFixed(T x, int32_t c, T position) { return runChain(x, c, m_coefficientLut.lookup(position, 0)); }

  T m_fSampleRate = T(-1);
  std::unique_ptr<qelcDelayline<T, P>> m_pDelay[2];
  qelPhaserSettings m_settings;
  qelcAutoLut<1024, 1, T, P> m_coefficientLut;  // allpass coefficient over one LFO period
  qelcAutoLut<128, 1, T, P> m_fadeLut;          // sin(x / 2) over one period
  T m_fPhaseIncrement = T(0);
  T m_fPhase[2] = {};
  T m_fAllpassState[6][2] = {};
  T m_fMinSweep = T(0);  // from frequency / (fs / 2)
  T m_fMaxSweep = T(0);  // to frequency / (fs / 2)
  T m_fFeedback = T(0);
  T m_fLastOutput[2] = {};
  T m_fWet = T(0);
  T m_fDry = T(1);
  bool m_bTabulateSweep = false;
  int32_t m_iShape = 0;
  bool m_bLinearSweep = true;
  qelcGenfilter<T, P> m_filter;  // colour filter
  int32_t m_iLastChannels = 0;

 private:
  static T wrap(T p) {
    if (p < T(0)) p = p + T(kTwoPi);
    if (p >= T(kTwoPi)) p = p - T(kTwoPi);
    // A wild rate from a stored block is folded back at once: a phase left outside the
    // cycle would read the tables far past their ends.
    if (!(p >= T(0) && p < T(kTwoPi))) p = std::isfinite(p) ? p - T(kTwoPi) * std::floor(p / T(kTwoPi)) : T(0);
    if (p >= T(kTwoPi)) p = T(0);
    return p;
  }
  T widthLag();
  T feedIn(T x, int32_t c);
  T runChain(T x, int32_t c, T a);
};

extern template class qelcPhaser<float, 0>;
extern template class qelcPhaser<double, 1>;
