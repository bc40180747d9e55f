#pragma once

// The speaker's own distortion behind the cabinet impulse: at twice the module rate the
// cone's velocity (a differentiated signal) is bent by a logarithmic curve, integrated
// twice back to an excursion, bent again by an arc-tangent curve and differentiated back.
// Each curve is an odd static table; a stress below 0.03 makes its table the identity.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/lut/qelcAutoLut.h"
#include "dsp/lut/qelcLutTransferFunction.h"
#include "dsp/misc/qelcDiffint.h"

#include <cmath>
#include <cstdint>

template <typename T, int P>
class speaker_dist : public qelcLutTransferFunction<T, P> {
 public:
  speaker_dist();
  ~speaker_dist() override = default;
  speaker_dist(const speaker_dist&) = delete;
  speaker_dist& operator=(const speaker_dist&) = delete;

  // The curve being tabulated (only the set-ups call it).
  T transfer(T x) override;

  // Rebuild stage A (or B) from its stress for module rate fs: the table, that stage's
  // differentiator and integrators, the interpolation memory and both twice-rate filters.
  // The stress is held to its control's range by the owner (a huge one would make the
  // logarithm's scale infinite and the table NaN). Allocates the first time: parameter
  // hooks only.
  void setupStressA(T sampleRate, float stress);
  void setupStressB(T sampleRate, float stress);

  // One module-rate sample of channel c (0 or 1). Audio thread.
  inline T processSample(T x, int32_t c) {
    const T mid = (m_prev[c] + x) * T(0.5);
    m_prev[c] = x;
    const T u0 = m_upFilter.processBiquad(mid, c);
    const T u1 = m_upFilter.processBiquad(x, c);
    const T e0 = twiceRateStep(u0, c);
    const T e1 = twiceRateStep(u1, c);
    return (e0 + e1) * T(0.5);
  }

  qelcAutoLut<2048, 1, T, P> m_lutA;  // curve A over [0, 2)
  qelcAutoLut<2048, 1, T, P> m_lutB;  // curve B over [0, 100)
  bool m_bLogCurve = true;            // curve being tabulated: logarithmic (A) or arc tangent (B)
  bool m_bBypass = false;             // the curve being tabulated is the identity
  T m_k = T(0);                       // input scale of the curve being tabulated
  T m_m = T(0);                       // output scale of the curve being tabulated
  qelcDiffint<T, P> m_diffint[4];     // A at fs, A at 2 fs, B at fs, B at 2 fs; 1 and 3 run
  T m_prev[2] = {T(0), T(0)};         // previous input, for the twice-rate midpoint
  qelcGenfilter<T, P> m_upFilter;     // low-pass after the interpolation (second order)
  qelcGenfilter<T, P> m_downFilter;   // low-pass before the pairwise average (second order)

 private:
  // The sign of v on the curve's value at |v|. copysign keeps it free of branches (the
  // signal's sign is unpredictable); at v = 0 the value is 0, so only a zero's sign differs
  // from "negative unless v > 0".
  static T odd(T v, T magnitudeCurve) { return std::copysign(magnitudeCurve, v); }

  inline T twiceRateStep(T u, int32_t c) {
    qelcDiffint<T, P>& D = m_diffint[1];
    qelcDiffint<T, P>& E = m_diffint[3];
    const T d = (u - D.m_prev[c]) * D.m_diffGain;
    D.m_prev[c] = u;
    const T a = odd(d, m_lutA.lookup(std::fabs(d), 0));
    D.m_state[c] = (D.m_state[c] + a) * D.m_leak;
    const T f = D.m_highpass.processFirstOrder(D.m_state[c], c) * D.m_integGain;
    E.m_state[c] = (E.m_state[c] + f) * E.m_leak;
    const T g = E.m_highpass.processFirstOrder(E.m_state[c], c) * E.m_integGain;
    const T b = odd(g, m_lutB.lookup(std::fabs(g), 0));
    const T q = (b - E.m_prev[c]) * E.m_diffGain;
    E.m_prev[c] = b;
    return m_downFilter.processBiquad(q, c);
  }

  // The parts both set-ups share after their table: the stage's two elements, the
  // interpolation memory and the two filters.
  void setupCommon(T sampleRate, int32_t firstElement);
};

extern template class speaker_dist<float, 0>;
extern template class speaker_dist<double, 1>;
