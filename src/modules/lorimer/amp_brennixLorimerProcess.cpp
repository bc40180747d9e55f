// The Lorimer amplifier's signal path: every stage for one sample, then the next
// sample, channel after channel, in place.

#include "modules/lorimer/amp_brennixLorimer.h"

#include "dsp/filter/qelFlush.h"
#include "modules/stages/qelSampleRuns.h"

template <typename T, int P>
T amp_brennixLorimer<T, P>::sample(T x, int c, int channels) {
  qelcGenfilter<T, P>* F = m_filters;
  const T in = m_power.input(x, c);
  const typename qelcPowerSection<T, P>::Taps supply = m_power.taps(c);
  const T s0 = supply.level, t2 = supply.tap2, t3 = supply.tap3;

  const T v = m_tubeV1A.process(in * static_cast<T>(0.91), t3, c);
  T g;
  if (m_bClean) {
    const T u = F[kCleanB].processFirstOrder(F[kCleanA].processFirstOrder(v, c), c);
    g = m_cleanVolumeShelf.processFirstOrder(u, c) * m_cleanVolume;
  } else {
    T u = F[kGainB].processFirstOrder(F[kGainA].processFirstOrder(v, c), c) * m_preGainRatio;
    u = m_preGainLowpass.processFirstOrder(m_preGainHighpass.processFirstOrder(u, c), c);
    u = F[kV2A].processFirstOrder(m_tubeV2A.process(u, t3, c), c);
    u = m_tubeV2B.process2x(u, t2, c);
    g = F[kV2BB].processFirstOrder(F[kV2BA].processFirstOrder(u, c), c) * m_postGainLevel;
  }

  const T w = m_reverb.processSample(g * m_reverbSend, c, channels);
  T d = F[kDryA].processFirstOrder(g * static_cast<T>(0.58), c);
  d = F[kDryC].processFirstOrder(F[kDryB].processFirstOrder(d, c), c);
  T m = F[kMixB].processFirstOrder(F[kMixA].processFirstOrder(d + w, c), c);
  m = F[kMixC].processFirstOrder(m, c);
  const T r = F[kV1B].processFirstOrder(m_tubeV1B.process(m * static_cast<T>(1.85), t2, c), c);
  const T k = m_tonestack.process(r, c);

  const T f = F[kNfb].processFirstOrder(m_feedbackTap[c], c);
  const T a = m_tubeV3A.process2x(k + f, t2, c);
  const T b = m_tubeV3B.process2x(a, t2, c);
  const T o = m_tubeOutput.processOutputStage(b, static_cast<T>(0.068) * a - static_cast<T>(0.932) * b, s0, c);
  const T y = static_cast<T>(0.25) * o;
  return m_power.output(y, c, s0, m_feedbackTap[c], m_feedbackFactor) * m_outputGain;
}

template <typename T, int P>
void amp_brennixLorimer<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  qelProcessInRuns(block, frames, channels, [&](T x, int c) { return sample(x, c, channels); });
}

template void amp_brennixLorimer<float, 0>::processBlock(Block, int32_t, int32_t);
template void amp_brennixLorimer<double, 1>::processBlock(Block, int32_t, int32_t);
template float amp_brennixLorimer<float, 0>::sample(float, int, int);
template double amp_brennixLorimer<double, 1>::sample(double, int, int);
