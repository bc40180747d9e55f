#pragma once

// A pot in the signal path with one capacitor and one extra resistor, from real
// component values. Type 0: the pot's upper part bridged by the capacitor (the bright
// capacitor of a gain pot): the output is k x + (1 - k) highpass(x), k the pot's
// divider ratio. Type 1: a capacitor to ground behind the upper part and R2: a
// divider with a direct share (the lower part's ratio) and a low-passed share (the
// upper part's ratio).

#include "dsp/filter/qelcGenfilter.h"

template <typename T, int P>
class qelcSignalSplit {
 public:
  qelcSignalSplit() : m_filter(1, T(44100)) {}
  virtual ~qelcSignalSplit() = default;

  // R and R2 in ohm (R2 0 or less: none), C in farad, position 0..1. The taper is kept
  // for the record: every model passes the linear pot (-1).
  void setup(T fs, T resistance, T capacitance, T position, T resistance2, T taper, int type);
  // A new pot position (not clamped).
  void setPosition(T position);

  // Type 0.
  T process(T x, int c) {
    const T y = m_filter.processFirstOrder(x, c);
    return y + (x - y) * m_blend;
  }
  // Type 1: x times the direct share plus the low-passed x times the filtered share.
  T processDivider(T x, int c) {
    const T u = m_filter.processFirstOrder(x, c);
    return x * m_gainA + u * m_gainB;
  }

  bool isMuted() const { return m_bMuted; }
  T blend() const { return m_blend; }
  T directShare() const { return m_gainA; }
  T filteredShare() const { return m_gainB; }
  const qelcGenfilter<T, P>& filter() const { return m_filter; }

 private:
  qelcGenfilter<T, P> m_filter;
  T m_sampleRate = T(44100);
  T m_resistance = 0;
  T m_resistance2 = 0;
  T m_capacitance = 0;
  T m_blend = 0;  // type 0: the direct share k
  T m_taper = T(-1);
  int m_iType = 0;
  T m_gainA = 0;  // type 1: lower part / (whole pot + R2)
  T m_gainB = 0;  // type 1: upper part / (upper part + R2)
  bool m_bMuted = false;
};

extern template class qelcSignalSplit<float, 0>;
extern template class qelcSignalSplit<double, 1>;
