// The Tarn amplifier's signal path: every stage for one sample, then the next sample,
// channel after channel, in place.

#include "modules/tarn/amp_brennixTarn.h"

#include "modules/stages/qelSampleRuns.h"

template <typename T, int P>
T amp_brennixTarn<T, P>::sample(T x, int c) {
  qelcGenfilter<T, P>* F = m_shape;
  const T in = m_signalIO.processInput(x, c);
  // The further a stage sits from the output, the more filtered the sag it sees.
  const T s = m_powerSupply.getTapVoltage(0, c);
  const T t1 = m_powerSupply.getTapVoltage(1, c);
  const T t2 = m_powerSupply.getTapVoltage(2, c);
  const T t3 = m_powerSupply.getTapVoltage(3, c);

  T v = F[0].processFirstOrder(in * m_inputFactor, c);
  v = m_tubes[kTarnV1A].process(v, t3, c);
  v = F[2].processFirstOrder(static_cast<T>(1.1f) * v, c);
  v = F[1].processFirstOrder(v, c);
  if (m_rhythmSelected) {
    for (int k : {13, 17, 7, 14, 15, 16}) v = F[k].processFirstOrder(v, c);
    v = m_gainPot.process(v, c);
  } else {
    v = F[8].processFirstOrder(v, c);
    v = m_leadShape.processFirstOrder(v, c);
  }
  if (m_leadSelected || !m_rhythmSelected)
    v = stage(m_tubes[kTarnV1BSmall], v, t3, c);
  else
    v = m_tubes[kTarnV1BLarge].process(v, t3, c);
  // +0.5 dB on the channel level: the amplifier scales by one and then the other, the preamp
  // by their product.
  if (m_line.groupedChannelFactor) v = v * static_cast<T>(m_channelLevel * 1.059464);
  else v = v * m_channelLevel * static_cast<T>(1.059464);
  if (!m_rhythmSelected) v = F[12].processFirstOrder(F[11].processFirstOrder(v, c), c);
  v = stage(m_tubes[kTarnV2A], v, t3, c);
  v = m_v2aShape.processFirstOrder(v, c);
  v = stage(m_tubes[kTarnV2B], static_cast<T>(0.943873) * v, t2, c);
  v = stage(m_tubes[kTarnV5B], static_cast<T>(1.059464) * v, t2, c);
  for (int k : {3, 4, 9, 10}) v = F[k].processFirstOrder(v, c);
  v = m_tubes[kTarnV5A].process(v, t2, c);
  v = F[5].processFirstOrder(v, c);
  v = m_tonestack.process(v, c);
  v = v * (m_rhythmSelected ? m_rhythmPostFactor : m_leadPostFactor);
  v = F[6].processFirstOrder(v, c);
  v = m_tubes[kTarnV3A].process(v, t2, c);
  const T d = static_cast<T>(1.059464) * v;

  const T y = m_power.process(d, t1, s, c, m_powerSupply, m_line.fullRate);
  return m_signalIO.processOutput(y, c) * m_outputGain;
}

template <typename T, int P>
void amp_brennixTarn<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  qelProcessInRuns(block, frames, channels, [&](T x, int c) { return sample(x, c); });
}

template void amp_brennixTarn<float, 0>::processBlock(Block, int32_t, int32_t);
template void amp_brennixTarn<double, 1>::processBlock(Block, int32_t, int32_t);
template float amp_brennixTarn<float, 0>::sample(float, int);
template double amp_brennixTarn<double, 1>::sample(double, int);
