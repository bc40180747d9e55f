#pragma once

// The per-sample path behind the convolution (speaker stage, bass and treble shelves)
// run over a block on local copies of every state and coefficient: held as members,
// the compiler would reload and store them every sample, since the buffer might alias
// them. Same arithmetic in the same order as speaker_dist::processSample followed by
// the two first-order steps, so the results are bit for bit those of that path.

#include "dsp/filter/qelFlush.h"
#include "framework/qelcAllpassSection.h"
#include "dsp/filter/qelcGenfilter.h"
#include "modules/cabinet/speaker_dist.h"

#include <cmath>
#include <cstdint>

template <typename T, int P>
class qelSpeakerRun {
 public:
  // x[0 .. n-1] of channel c in place.
  static void run(speaker_dist<T, P>& s, qelcGenfilter<T, P>& bass, qelcGenfilter<T, P>& treble, T* x, int32_t n,
                  int32_t c) {
    State st(s, bass, treble, c);
    for (int32_t i = 0; i < n; ++i) x[i] = st.sample(x[i]);
    st.store(s, bass, treble, c);
  }

 private:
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

    __attribute__((always_inline)) T twice(T u) {
      const T d = (u - dPrev) * dGain;
      dPrev = u;
      const T a = odd(d, A.read(std::fabs(d)));
      dState = (dState + a) * dLeak;
      const T f = hpD.step(dState) * dInt;
      eState = (eState + f) * eLeak;
      const T g = hpE.step(eState) * eInt;
      const T b = odd(g, B.read(std::fabs(g)));
      const T q = (b - ePrev) * eGain;
      ePrev = b;
      return down.step(q);
    }

    __attribute__((always_inline)) T sample(T x) {
      const T in = qelFlushTiny(x);
      const T mid = (prev + in) * T(0.5);
      prev = in;
      const T u0 = up.step(mid);
      const T u1 = up.step(in);
      const T e0 = twice(u0);
      const T e1 = twice(u1);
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
