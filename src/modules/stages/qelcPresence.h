#pragma once

// The presence and resonance network in the negative-feedback path of a power amp: two
// pots with fixed resistors and capacitors, as two first-order shelves. Section A
// (presence) scales the treble by its level, section B (resonance) the bass; in the
// feedback path a cut is a boost at the amplifier's output.

#include "dsp/filter/qelcGenfilter.h"

template <typename T, int P>
class qelcPresence {
 public:
  qelcPresence() : m_filterA(1, T(44100)), m_filterB(1, T(44100)) {}
  virtual ~qelcPresence() = default;

  // Recomputes both sections from the components and the two positions (clamped to 0..10).
  void update();

  T process(T x, int c) {
    const T a = m_filterA.processFirstOrder(x, c);
    const T u = a + (x - a) * m_filterA.dryGain;
    const T b = m_filterB.processFirstOrder(u, c);
    return b + (u - b) * m_filterB.dryGain;
  }

  const qelcGenfilter<T, P>& presenceSection() const { return m_filterA; }
  const qelcGenfilter<T, P>& resonanceSection() const { return m_filterB; }

  // The component record, written by the owner.
  T m_sampleRate = T(44100);
  T m_r1 = 0;              // ohm, in series with the presence pot
  T m_r2 = 0;              // ohm, feeding the resonance branch
  T m_presencePot = 0;     // ohm
  T m_c1 = 0;              // farad
  T m_resonancePot = 0;    // ohm
  T m_c2 = 0;              // farad
  T m_presencePosition = 0;   // knob 0..10
  T m_resonancePosition = 0;  // knob 0..10

 private:
  qelcGenfilter<T, P> m_filterA;
  qelcGenfilter<T, P> m_filterB;
};

extern template class qelcPresence<float, 0>;
extern template class qelcPresence<double, 1>;
