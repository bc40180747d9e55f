#pragma once

// The per-sample path behind the convolution (speaker stage, bass and treble shelves)
// run over a block on local copies of every state and coefficient: held as members,
// the compiler would reload and store them every sample, since the buffer might alias
// them. Same arithmetic in the same order on every value as speaker_dist::processSample
// followed by the two first-order steps, so the results are bit for bit those of that path.
//
// The path runs stage by stage over stretches of the block: the recursions get loops with
// few live values, and the curve reads, which depend on no earlier output of their own, run
// as loops whose iterations overlap. One long loop over everything holds more values than
// there are registers and waits on its longest recursion at every sample. The upsampling of
// one stretch shares a loop with the downsampling of the stretch before: two recursions of
// the same length whose steps the processor overlaps.

#include "dsp/filter/qelFlush.h"
#include "framework/qelcAllpassSection.h"
#include "dsp/filter/qelcGenfilter.h"
#include "modules/cabinet/speaker_dist.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

template <typename T, int P>
class qelSpeakerRun {
 public:
  // x[0 .. n-1] of channel c in place.
  static void run(speaker_dist<T, P>& s, qelcGenfilter<T, P>& bass, qelcGenfilter<T, P>& treble, T* x, int32_t n,
                  int32_t c) {
    if (n <= 0) return;
    State st(s, bass, treble, c);
    // Step k upsamples stretch k and downsamples stretch k - 1 in one loop, two
    // independent recursions side by side, then takes stretch k through the curves and
    // the integrators; w[k % 2] holds stretch k's twice-rate values meanwhile.
    T w[2][2 * kStretch];
    const int32_t stretches = (n + kStretch - 1) / kStretch;
    for (int32_t k = 0; k <= stretches; ++k) {
      const int32_t mu = k < stretches ? std::min(kStretch, n - k * kStretch) : 0;
      const int32_t md = k > 0 ? std::min(kStretch, n - (k - 1) * kStretch) : 0;
      T* wu = w[k % 2];
      const T* wd = w[(k + 1) % 2];
      const T* xu = x + static_cast<ptrdiff_t>(std::min(k, stretches - 1)) * kStretch;
      T* yd = x + static_cast<ptrdiff_t>(std::max(k - 1, 0)) * kStretch;
      const int32_t both = std::min(mu, md);
      for (int32_t j = 0; j < both; ++j) {
        st.upsample(xu[j], wu + 2 * j);
        yd[j] = st.downsample(wd + 2 * j);
      }
      for (int32_t j = both; j < mu; ++j) st.upsample(xu[j], wu + 2 * j);
      for (int32_t j = both; j < md; ++j) yd[j] = st.downsample(wd + 2 * j);
      st.curveA(wu, 2 * mu);
      st.integrate(wu, 2 * mu);
      st.curveB(wu, 2 * mu);
    }
    st.store(s, bass, treble, c);
  }

 private:
  static constexpr int32_t kStretch = 64;  // module samples per stretch

  // The sign of v on the curve's value at |v|. copysign keeps it free of branches (the
  // signal's sign is unpredictable); at v = 0 the value is 0, so only a zero's sign differs
  // from "negative unless v > 0".
  static T odd(T v, T magnitudeCurve) { return std::copysign(magnitudeCurve, v); }

  struct Biquad {
    T c0, c1, c2, d1, d2, x1, x2, y1, y2;
    Biquad(const qelcGenfilter<T, P>& f, int32_t c)
        : c0(f.c0), c1(f.c1), c2(f.c2), d1(f.d1), d2(f.d2), x1(f.x1[c]), x2(f.x2[c]), y1(f.y1[c]), y2(f.y2[c]) {}
    __attribute__((always_inline)) T step(T x) {
      const T y = qelFlush(c0 * x + c1 * x1 + c2 * x2 - d1 * y1 - d2 * y2);
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      return y;
    }
    void store(qelcGenfilter<T, P>& f, int32_t c) const {
      f.x1[c] = x1;
      f.x2[c] = x2;
      f.y1[c] = y1;
      f.y2[c] = y2;
    }
  };

  struct FirstOrder {
    T gain, zero, pole, x1, y1;
    FirstOrder(const qelcGenfilter<T, P>& f, int32_t c)
        : gain(f.foGain), zero(f.foZero), pole(f.foPole), x1(f.x1[c]), y1(f.y1[c]) {}
    __attribute__((always_inline)) T step(T x) {
      const T y = qelFlush(gain * x + zero * x1 + pole * y1);
      y1 = y;
      x1 = x;
      return y;
    }
    void store(qelcGenfilter<T, P>& f, int32_t c) const {
      f.x1[c] = x1;
      f.y1[c] = y1;
    }
  };

  // The one-row table read of qelcAutoLut, on locals.
  struct Table {
    static constexpr int32_t N = 2048;
    const T* p;
    T start, inv, slopeTop, slopeBottom;
    explicit Table(const qelcAutoLut<N, 1, T, P>& t)
        : p(t.m_pRowTable[0]), start(t.m_fRangeStart), inv(t.m_fInvStep), slopeTop(t.m_fSlopeTop),
          slopeBottom(t.m_fSlopeBottom) {}
    __attribute__((always_inline)) T read(T v) const {
      const T u = (v - start) * inv;
      if (!(u >= T(0))) return p[0] + u * slopeBottom;
      if (u >= static_cast<T>(N - 1)) return p[N - 1] + (u - static_cast<T>(N - 1)) * slopeTop;
      const int32_t i = static_cast<int32_t>(u);
      const T f = u - static_cast<T>(i);
      return (T(1) - f) * p[i] + f * p[i + 1];
    }
  };

  // Everything one channel's run touches, held by value so that it lives in registers.
  struct State {
    Biquad up, down;
    FirstOrder hpD, hpE, lo, hi;
    Table A, B;
    T dGain, dLeak, dInt, eGain, eLeak, eInt;
    T prev, dPrev, dState, ePrev, eState;

    State(speaker_dist<T, P>& s, qelcGenfilter<T, P>& bass, qelcGenfilter<T, P>& treble, int32_t c)
        : up(s.m_upFilter, c), down(s.m_downFilter, c), hpD(s.m_diffint[1].m_highpass, c),
          hpE(s.m_diffint[3].m_highpass, c), lo(bass, c), hi(treble, c), A(s.m_lutA), B(s.m_lutB),
          dGain(s.m_diffint[1].m_diffGain), dLeak(s.m_diffint[1].m_leak), dInt(s.m_diffint[1].m_integGain),
          eGain(s.m_diffint[3].m_diffGain), eLeak(s.m_diffint[3].m_leak), eInt(s.m_diffint[3].m_integGain),
          prev(s.m_prev[c]), dPrev(s.m_diffint[1].m_prev[c]), dState(s.m_diffint[1].m_state[c]),
          ePrev(s.m_diffint[3].m_prev[c]), eState(s.m_diffint[3].m_state[c]) {}

    // The interpolated twice-rate input of one sample: the midpoint and the sample, each
    // low-passed.
    __attribute__((always_inline)) void upsample(T x, T* w) {
      const T in = qelFlushTiny(x);
      const T mid = (prev + in) * T(0.5);
      prev = in;
      w[0] = up.step(mid);
      w[1] = up.step(in);
    }

    // The differentiated velocity on curve A.
    __attribute__((always_inline)) void curveA(T* w, int32_t k) {
      T last = dPrev;
      for (int32_t j = 0; j < k; ++j) {
        const T u = w[j];
        const T d = (u - last) * dGain;
        last = u;
        w[j] = odd(d, A.read(std::fabs(d)));
      }
      dPrev = last;
    }

    // The two leaky integrations back to an excursion.
    __attribute__((always_inline)) void integrate(T* w, int32_t k) {
      for (int32_t j = 0; j < k; ++j) {
        dState = (dState + w[j]) * dLeak;
        const T f = hpD.step(dState) * dInt;
        eState = (eState + f) * eLeak;
        w[j] = hpE.step(eState) * eInt;
      }
    }

    // The excursion on curve B, differentiated back.
    __attribute__((always_inline)) void curveB(T* w, int32_t k) {
      T last = ePrev;
      for (int32_t j = 0; j < k; ++j) {
        const T g = w[j];
        const T b = odd(g, B.read(std::fabs(g)));
        w[j] = (b - last) * eGain;
        last = b;
      }
      ePrev = last;
    }

    // One pair low-passed and averaged back to the module rate, then both shelves.
    __attribute__((always_inline)) T downsample(const T* w) {
      const T e0 = down.step(w[0]);
      const T e1 = down.step(w[1]);
      return hi.step(lo.step((e0 + e1) * T(0.5)));
    }

    void store(speaker_dist<T, P>& s, qelcGenfilter<T, P>& bass, qelcGenfilter<T, P>& treble, int32_t c) const {
      s.m_prev[c] = prev;
      s.m_diffint[1].m_prev[c] = dPrev;
      s.m_diffint[1].m_state[c] = dState;
      s.m_diffint[3].m_prev[c] = ePrev;
      s.m_diffint[3].m_state[c] = eState;
      up.store(s.m_upFilter, c);
      down.store(s.m_downFilter, c);
      hpD.store(s.m_diffint[1].m_highpass, c);
      hpE.store(s.m_diffint[3].m_highpass, c);
      lo.store(bass, c);
      hi.store(treble, c);
    }
  };
};
