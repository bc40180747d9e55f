#pragma once

// Output (matching) transformer: the signal is integrated into a flux, the flux saturates along
// m atan(x / m), the result is differentiated back and a direct share bypasses the core.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/lut/qelcAutoLut.h"
#include "dsp/lut/qelcLutTransferFunction.h"
#include "dsp/misc/qelcDiffint.h"
#include "dsp/transformer/qelTransformerSettings.h"

template <typename T, int P>
class qelcTransformer : public qelcLutTransferFunction<T, P> {
 public:
  static constexpr int kTableSize = 2048;

  qelcTransformer();
  ~qelcTransformer() override = default;

  // m atan(x / m), slope 1 at the origin.
  T transfer(T x) override;

  // Rebuilds every filter, the flux integrators and the curve table; singleEnded multiplies the
  // matching factor by 20; level is the supply influence the owner's per-sample code applies.
  // Allocates.
  void setup(T sampleRate, const qelTransformerSettings& settings, bool singleEnded, float level);

  // One sample of one channel with the owner's supply level s (1 = full supply). out, when given,
  // receives the output before the secondary low-pass.
  T process(T x, int channel, T s, T* out) {
    if (m_bBypass) return m_highpass20.processFirstOrder(x, channel);
    const T u = x * (T(1) - (T(1) - s) * m_fLevel);
    const T g = m_primaryHighpass.processFirstOrder(u, channel);
    const T v = m_diffint.integrate(channel, g);
    T c = m_lut.lookup(v > T(0) ? v : -v, 0);
    if (!(v > T(0))) c = -c;
    const T y = m_fDirect * g + m_diffint.differentiate(channel, c);
    if (out) *out = y;
    return m_secondaryLowpass.processBiquad(y, channel);
  }

  qelcAutoLut<kTableSize, 1, T, P> m_lut;  // curve over [0, 8 m)
  qelcDiffint<T, P> m_diffint;             // flux at the sample rate
  qelcDiffint<T, P> m_diffint2x;           // flux at twice the sample rate
  qelcGenfilter<T, P> m_highpass20;
  qelcGenfilter<T, P> m_highpass20x2;
  qelcGenfilter<T, P> m_lowpassHalf;
  qelcGenfilter<T, P> m_lowpass375;
  qelcGenfilter<T, P> m_primaryHighpass;
  qelcGenfilter<T, P> m_secondaryLowpass;
  T m_fDirect = T(0);
  T m_fLevel = T(0);  // supply influence
  bool m_bBypass = false;
  T m_fMatching = T(0);     // m
  T m_fInvMatching = T(1);  // 1 / m, 1 when m is 0
  T m_lastOutput[2] = {};   // kept by owners that run the steps inline
};

extern template class qelcTransformer<float, 0>;
extern template class qelcTransformer<double, 1>;
