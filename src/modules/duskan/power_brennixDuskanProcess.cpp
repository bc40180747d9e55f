// The Duskan power amp's signal path: every stage for one sample, then the next
// sample, channel after channel, in place.

#include "modules/duskan/power_brennixDuskan.h"

#include "dsp/filter/qelFlush.h"
#include "modules/stages/qelPowerSection.h"
#include "modules/stages/qelSampleRuns.h"

template <typename T, int P>
T power_brennixDuskan<T, P>::sample(T x, int c) {
  const T a = m_power.input(x, c);
  const typename qelcPowerSection<T, P>::Taps supply = m_power.taps(c);
  const T s = supply.level, t2 = supply.tap2;

  const T u = qelFlush<T>(qelFeedbackReturn(m_presence, m_nfbState[c], static_cast<T>(0.17537) * a, c));
  const T v3a = m_tubeV3A.process(u, T(1), c);
  T m = m_tubeV3B.process(static_cast<T>(0.98282) * v3a, t2, c);
  m = m_shelf4000.processFirstOrder(m_shelf15.processFirstOrder(m, c), c);
  const T o = m_tubeOutput.processOutputStage(m, T(0), s, c) * static_cast<T>(0.25);

  // A bypassed transformer has no feedback tap: the loop gets nothing back, instead of
  // its last value scaled again every sample (which grows without bound above gain 1).
  if (m_power.transformerBypassed()) m_nfbState[c] = T(0);
  return m_power.output(o, c, s, m_nfbState[c], m_nfbGain) * m_outputGain;
}

template <typename T, int P>
void power_brennixDuskan<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  qelProcessInRuns(block, frames, channels, [&](T x, int c) { return sample(x, c); });
}

template void power_brennixDuskan<float, 0>::processBlock(Block, int32_t, int32_t);
template void power_brennixDuskan<double, 1>::processBlock(Block, int32_t, int32_t);
template float power_brennixDuskan<float, 0>::sample(float, int);
template double power_brennixDuskan<double, 1>::sample(double, int);
