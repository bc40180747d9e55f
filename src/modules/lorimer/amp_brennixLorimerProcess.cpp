// The Lorimer amplifier's and preamp's signal path: every stage for one sample, then
// the next sample, channel after channel, in place.

#include "modules/lorimer/amp_brennixLorimer.h"

#include "dsp/filter/qelFlush.h"
#include "modules/stages/qelSampleRuns.h"

// Power is a template argument, so each variant compiles without the other's branches. The input
// runs through V1A, one channel, the reverb and dry paths, V1B and the tone stack; the preamp
// returns after V3A, while the amplifier goes on through the feedback loop.
template <typename T, int P>
template <bool Power>
T amp_brennixLorimer<T, P>::sample(T x, int c) {
  // The amplifier keeps its path constants in the sample type; the preamp in single
  // precision.
  constexpr T kInputScale = Power ? static_cast<T>(0.91) : static_cast<T>(0.91f);
  constexpr T kDryScale = Power ? static_cast<T>(0.58) : static_cast<T>(0.58f);
  constexpr T kV1BScale = Power ? static_cast<T>(1.85) : static_cast<T>(1.85f);
  qelcGenfilter<T, P>* F = m_filters;
  const T in = m_power.input(x, c);
  // The preamp keeps these ones, so t2 and t3 stay at 1 there.
  typename qelcPowerSection<T, P>::Taps supply{T(1), T(1), T(1)};
  if constexpr (Power) supply = m_power.taps(c);
  const T t2 = supply.tap2, t3 = supply.tap3;

  const T v = m_tubeV1A.process(in * kInputScale, t3, c);
  T g;
  // Only the selected channel is processed; the filters and tubes of the other keep their last
  // state until it is selected again.
  if (m_bClean) {
    const T u = F[kCleanB].processFirstOrder(F[kCleanA].processFirstOrder(v, c), c);
    g = m_cleanVolumeShelf.processFirstOrder(u, c) * m_cleanVolume;
  } else {
    T u = F[kGainB].processFirstOrder(F[kGainA].processFirstOrder(v, c), c) * m_preGainRatio;
    u = m_preGainLowpass.processFirstOrder(m_preGainHighpass.processFirstOrder(u, c), c);
    u = F[kV2A].processFirstOrder(m_tubeV2A.process(u, t3, c), c);
    if constexpr (Power) {
      u = m_tubeV2B.process2x(u, t2, c);
    } else {
      u = m_tubeV2B.process(u, T(1), c);
    }
    g = F[kV2BB].processFirstOrder(F[kV2BA].processFirstOrder(u, c), c) * m_postGainLevel;
  }

  const T w = m_reverb.processSample(g * m_reverbSend, c);
  T d = F[kDryA].processFirstOrder(g * kDryScale, c);
  d = F[kDryC].processFirstOrder(F[kDryB].processFirstOrder(d, c), c);
  T m = F[kMixB].processFirstOrder(F[kMixA].processFirstOrder(d + w, c), c);
  m = F[kMixC].processFirstOrder(m, c);
  const T r = F[kV1B].processFirstOrder(m_tubeV1B.process(m * kV1BScale, t2, c), c);
  const T k = m_tonestack.process(r, c);

  if constexpr (!Power) {
    const T y = qelFlush<T>(m_tubeV3A.process(k, T(1), c));
    return m_power.m_signalIO.processOutput(y, c) * m_outputGain;
  }
  // Uses the tap left by the previous sample, which closes the loop with one sample of delay. The
  // tap has two slots, so c must be 0 or 1.
  const T f = F[kNfb].processFirstOrder(m_feedbackTap[c], c);
  const T a = m_tubeV3A.process2x(k + f, t2, c);
  const T b = m_tubeV3B.process2x(a, t2, c);
  // The second drive mixes V3A's and V3B's signals: a = 0.1 and b = -5 give 0.0068 + 4.66 =
  // 4.6668, nearly the opposite of b.
  const T o = m_tubeOutput.processOutputStage(b, static_cast<T>(0.068) * a - static_cast<T>(0.932) * b, supply.level, c);
  const T y = static_cast<T>(0.25) * o;
  return m_power.output(y, c, supply.level, m_feedbackTap[c], m_feedbackFactor) * m_outputGain;
}

template <typename T, int P>
void amp_brennixLorimer<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  // Decided once per block, so the sample loop runs without testing the line.
  if (m_line.powerSection) {
    qelProcessInRuns(block, frames, channels, [&](T x, int c) { return sample<true>(x, c); });
  } else {
    qelProcessInRuns(block, frames, channels, [&](T x, int c) { return sample<false>(x, c); });
  }
}

template void amp_brennixLorimer<float, 0>::processBlock(Block, int32_t, int32_t);
template void amp_brennixLorimer<double, 1>::processBlock(Block, int32_t, int32_t);
