/*
 * Runs a phaser of six first-order allpass stages per channel, with feedback, an optional
 * pre-delay and a filter on the wet signal. Each channel's LFO phase indexes a table that already
 * holds allpass coefficients, so no sine or division is needed per sample. Parameter changes that
 * affect the sweep go through rebuildTables, whereas stereo width just shifts the phase of channel
 * 1. applySettings has to run before processing, as it sets the rate and fills the tables.
 */
#include "dsp/phaser/qelcPhaser.h"

#include "framework/qelNumeric.h"

#include <algorithm>
#include <cmath>
#include <cstring>

qelPhaserSettings qelPhaserSettings::defaults() {
  qelPhaserSettings s;
  std::memset(&s, 0, sizeof s);
  s.fFromFrequency = 100.0f;
  s.fToFrequency = 1000.0f;
  s.fRate = 1.0f;
  s.fFeedback = 1.0f;
  s.fDepth = 1.0f;
  s.fStereoWidth = 0.5f;
  s.iLinearSweep = QEL_SWITCH_ON;
  s.iShape = 0;
  s.fPreDelay = 0.0f;
  s.colorFilter.frequency = 500.0f;
  s.colorFilter.gain = 0.0f;
  s.colorFilter.Q = 0.35f;
  s.colorFilter.level = 0.0f;
  s.colorFilter.type = 3;
  return s;
}

template <typename T, int P>
qelcPhaser<T, P>::qelcPhaser() : m_settings(qelPhaserSettings::defaults()), m_filter(1, T(44100)) {}

template <typename T, int P>
T qelcPhaser<T, P>::transfer(T x) {
  // One virtual function serves both tables, and the flag picks the curve. This one is the fade
  // weight: 0 at phase 0, 1 at pi and back to 0 at two pi.
  if (!m_bTabulateSweep) return static_cast<T>(std::sin(static_cast<double>(x) * 0.5));
  T v;
  if (m_iShape == 0) {
    v = static_cast<T>((std::sin(static_cast<double>(x)) + 1.0) * 0.5);
  } else if (m_iShape == 1) {
    v = x / T(kTwoPi);
  } else {
    v = T(0);
  }
  // Squaring keeps the sweep longer near the start frequency: halfway, 0.5 becomes 0.25.
  if (!m_bLinearSweep) v = v * v;
  // d is a fraction of half the sample rate. At 44100 Hz, 100 Hz gives d = 0.0045 and a = 0.991,
  // while 1000 Hz gives d = 0.045 and a = 0.913.
  const T d = m_fMinSweep + v * (m_fMaxSweep - m_fMinSweep);
  return (T(1) - d) / (T(1) + d);
}

template <typename T, int P>
void qelcPhaser<T, P>::rebuildTables() {
  // The flag must hold its value for the whole build, because build calls transfer for every
  // point.
  m_bTabulateSweep = true;
  m_coefficientLut.build(T(0), T(kTwoPi), this, false, 0);
  m_bTabulateSweep = false;
  m_fadeLut.build(T(0), T(kTwoPi), this, false, 0);
}

// Writes the cleaned width back to the settings. A width of 0.5 gives a lag of about 0.079 rad.
template <typename T, int P>
T qelcPhaser<T, P>::widthLag() {
  const float w = qelSafeFloat(m_settings.fStereoWidth);
  m_settings.fStereoWidth = w;
  return static_cast<T>(w) * T(0.1f) * T(0.5f) * T(kTwoPi) * T(0.5f);
}

// The rate comes first because the delay and both sweep limits are computed from it, and the
// settings are copied before widthLag reads them. The setters get rebuild = false so that the
// tables are built once, at the end, when limits, sweep law and shape are all in place.
template <typename T, int P>
void qelcPhaser<T, P>::applySettings(T fs, const qelPhaserSettings* s) {
  m_fLastOutput[0] = m_fLastOutput[1] = T(0);
  m_fSampleRate = fs;
  m_fPhase[0] = m_fPhase[1] = T(0);
  std::memcpy(&m_settings, s, sizeof m_settings);
  setDelay(static_cast<T>(qelSafeFloat(m_settings.fPreDelay)));
  setFromFrequency(static_cast<T>(qelSafeFloat(m_settings.fFromFrequency)), false);
  setToFrequency(static_cast<T>(qelSafeFloat(m_settings.fToFrequency)), false);
  m_fPhase[1] = wrap(m_fPhase[0] - widthLag());
  setLinear(qelIsOn(m_settings.iLinearSweep), false);
  m_iShape = m_settings.iShape;
  setRate(static_cast<T>(qelSafeFloat(m_settings.fRate)));
  m_filter.sampleRate = fs;
  m_filter.applySettings(m_settings.colorFilter);
  setFeedback(static_cast<T>(qelSafeFloat(m_settings.fFeedback)));
  setDepth(static_cast<T>(qelSafeFloat(m_settings.fDepth)));
  rebuildTables();
}

template <typename T, int P>
void qelcPhaser<T, P>::setDelay(T ms) {
  // A NaN also lands here. Without delay lines, feedIn passes the signal straight on.
  if (!(ms > T(0))) {
    m_pDelay[0].reset();
    m_pDelay[1].reset();
    return;
  }
  const double rate = std::min(std::abs(static_cast<double>(m_fSampleRate)), 1e8);
  for (auto& line : m_pDelay)
    if (!line) line = std::make_unique<qelcDelayline<T, P>>(static_cast<int32_t>(rate));
  double samples = std::trunc(std::min(static_cast<double>(ms), 1000.0) * static_cast<double>(m_fSampleRate) / 1000.0);
  if (samples < 0) samples = 0;
  for (auto& line : m_pDelay) {
    // 5 ms at 44100 Hz is 220.5, truncated to 220 samples; very short times still give one sample.
    const int32_t n = std::max<int32_t>(1, static_cast<int32_t>(std::min<double>(line->length, samples)));
    line->setDelay(n);
  }
}

namespace {

// A sweep frequency that keeps the allpass stable as it is; one below zero as the range's end.
template <typename T>
T stableSweep(T hz, float lowest, float highest) {
  return hz >= T(0) ? hz : std::clamp(hz, static_cast<T>(lowest), static_cast<T>(highest));
}

}  // namespace

template <typename T, int P>
void qelcPhaser<T, P>::setFromFrequency(T hz, bool rebuild) {
  // Stored relative to half the sample rate, so a new rate requires setting both limits again.
  m_fMinSweep = stableSweep(hz, kFromLowest, kFromHighest) / (m_fSampleRate * T(0.5f));
  if (rebuild) rebuildTables();
}

template <typename T, int P>
void qelcPhaser<T, P>::setToFrequency(T hz, bool rebuild) {
  m_fMaxSweep = stableSweep(hz, kToLowest, kToHighest) / (m_fSampleRate * T(0.5f));
  if (rebuild) rebuildTables();
}

template <typename T, int P>
void qelcPhaser<T, P>::setLinear(bool linear, bool rebuild) {
  m_bLinearSweep = linear;
  if (rebuild) rebuildTables();
}

template <typename T, int P>
void qelcPhaser<T, P>::setShape(int32_t shape, bool rebuild) {
  m_iShape = shape;
  if (rebuild) rebuildTables();
}

template <typename T, int P>
void qelcPhaser<T, P>::setStereoWidth(T value) {
  m_settings.fStereoWidth = static_cast<float>(value);
  m_fPhase[1] = wrap(m_fPhase[0] - widthLag());
}

template <typename T, int P>
void qelcPhaser<T, P>::syncStereoPhase(int32_t channels) {
  // processSwept advances the phase of just the channel it is given, so the lag is restored when
  // the channel count changes.
  if (channels == m_iLastChannels) return;
  m_fPhase[1] = wrap(m_fPhase[0] - widthLag());
  m_iLastChannels = channels;
}

template <typename T, int P>
T qelcPhaser<T, P>::feedIn(T x, int32_t c) {
  // The feedback is subtracted ahead of the delay line, so the pre-delay is part of the loop.
  T t = x - m_fLastOutput[c] * m_fFeedback;
  if (m_pDelay[c] && m_pDelay[c]->length > 0) t = m_pDelay[c]->process(t);
  return t;
}

template <typename T, int P>
T qelcPhaser<T, P>::runChain(T x, int32_t c, T a) {
  T t = feedIn(x, c);
  // Each stage has unit gain and shifts phase alone; notches appear once the result is mixed with
  // the dry signal. The state needs the stage's input, so t is overwritten last.
  for (int k = 0; k < 6; ++k) {
    const T w = t * (-a) + m_fAllpassState[k][c];
    m_fAllpassState[k][c] = t + a * w;
    t = w;
  }
  m_fLastOutput[c] = t;
  const T y = m_filter.processBiquad(t, c);
  return x * m_fDry + y * m_fWet;
}

template <typename T, int P>
T qelcPhaser<T, P>::processSwept(T x, int32_t c) {
  if (m_iShape == 0) {
    // Wrapping before the read also covers the increment added after the previous sample.
    m_fPhase[c] = wrap(m_fPhase[c]);
    const T a = m_coefficientLut.lookup(m_fPhase[c], 0);
    m_fPhase[c] = m_fPhase[c] + m_fPhaseIncrement;
    return runChain(x, c, a);
  }
  // Unknown shapes return the input dry and leave phase and filter states untouched.
  if (m_iShape != 1) return x;
  const T t0 = feedIn(x, c);
  T sum = T(0);
  T u = t0;
  // A ramp jumps from its end back to its start, so two groups of three stages run half a cycle
  // apart on the same input. When one group's phase wraps, its fade weight is near 0 and the
  // other's is near 1.
  for (int g = 0; g < 2; ++g) {
    u = t0;
    const T m = wrap(m_fPhase[c] - static_cast<T>(g) * T(3.1415f));
    const T a = m_coefficientLut.lookup(m, 0);
    const T h = m_fadeLut.lookup(m, 0);
    for (int k = 3 * g; k < 3 * g + 3; ++k) {
      const T w = u * (-a) + m_fAllpassState[k][c];
      m_fAllpassState[k][c] = u + a * w;
      // At h = 0 the stage hands its input on unchanged, which hides the coefficient jump; its
      // state keeps updating meanwhile.
      u = u * (T(1) - h) + w * h;
    }
    sum = sum + u * T(0.5f);
  }
  m_fPhase[c] = wrap(m_fPhase[c] + m_fPhaseIncrement);
  // u holds the second group's output here, so feedback follows that group while the wet signal
  // uses the sum of both.
  m_fLastOutput[c] = u;
  const T y = m_filter.processBiquad(sum, c);
  return x * m_fDry + y * m_fWet;
}

template class qelcPhaser<float, 0>;
template class qelcPhaser<double, 1>;
