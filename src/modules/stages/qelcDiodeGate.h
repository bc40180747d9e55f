#pragma once

// A passive diode noise gate: an envelope follower on a side chain picks, per
// millivolt of envelope, one of 500 one-pole low-passes computed from the diode's
// resistance at that voltage and the network around it. Quiet signals see a low-pass
// with some loss, loud ones pass nearly unchanged.

#include "dsp/filter/qelFlush.h"
#include "modules/stages/qelDiodeGateSettings.h"

#include <cmath>
#include <limits>

template <typename T, int P>
class qelcDiodeGate {
 public:
  static constexpr int kSections = 500;

  // One-pole section: y = b0 x + b1 x1 + a y1.
  struct Section {
    T a = 0, b0 = 1, b1 = 0;
  };

  qelcDiodeGate() = default;
  virtual ~qelcDiodeGate() = default;

  // Copies the record and the rate and computes the table and the detector; histories
  // run on, so preparing again while playing keeps the envelope.
  void prepare(float fs, const qelDiodeGateSettings& settings);
  // The Noise Control: a new knob value in the gate's own copy of its record, then the
  // gate prepared again from that copy at the rate it keeps (44100 Hz before the first
  // prepare, when the copy still holds zeros).
  void setNoiseControl(float value) {
    m_settings.noiseControl = value;
    prepare(m_sampleRate, m_settings);
  }
  float sampleRate() const { return m_sampleRate; }

  T process(T x, T sideChain, int c) {
    T e = std::fabs(sideChain * m_detectorScale);
    if (!(e <= std::numeric_limits<T>::max())) e = T(0);  // NaN and infinity never reach the envelope
    const T env = m_envelope[c];
    const Section& d = env >= e ? m_release : m_attack;
    const T next = qelFlush<T>(d.b0 * e + d.b1 * m_prevLevel[c] + d.a * env);
    m_envelope[c] = next;
    m_prevLevel[c] = e;
    const Section& s = m_section[index(next)];
    const T y = qelFlush<T>(s.b0 * x + s.b1 * m_x1[c] + s.a * m_y1[c]);
    m_x1[c] = x;
    m_y1[c] = y;
    return y;
  }

  // The table entry of an envelope: clamped to 0..499 in floating point first, NaN gives 0.
  static int index(T envelope) {
    if (!(envelope > T(0))) return 0;
    if (envelope >= T(kSections - 1)) return kSections - 1;
    return static_cast<int>(envelope);
  }

  const Section& section(int i) const { return m_section[i]; }
  float detectorScale() const { return m_detectorScale; }
  const qelDiodeGateSettings& settings() const { return m_settings; }

  // The diode's resistance at v volts.
  static double diodeResistance(double v);

 private:
  Section m_section[kSections];
  Section m_attack, m_release;
  float m_detectorScale = 0.0f;
  qelDiodeGateSettings m_settings{};
  float m_sampleRate = 44100.0f;
  T m_envelope[2] = {}, m_prevLevel[2] = {};
  T m_x1[2] = {}, m_y1[2] = {};
};

extern template class qelcDiodeGate<float, 0>;
extern template class qelcDiodeGate<double, 1>;
