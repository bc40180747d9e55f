// The Oberlin amplifier's signal path: every stage for one sample, then the next sample,
// channel after channel, in place.

#include "modules/oberlin/amp_brennixOberlin.h"

#include "modules/stages/qelPowerSection.h"
#include "modules/stages/qelSampleRuns.h"

template <typename T, int P>
T amp_brennixOberlin<T, P>::drivePath(T b, int c) {
  qelcGenfilter<T, P>* F = m_interstage;
  b = F[16].processFirstOrder(F[15].processFirstOrder(F[14].processFirstOrder(F[13].processFirstOrder(b, c), c), c), c);
  b = m_tubeV2B.process2xFlushed(b, T(1), c);
  b = m_diodeGate.process(b, b, c);
  b = m_tubeV2A.process2xFlushed(F[17].processFirstOrder(b, c), T(1), c);
  b = F[20].processFirstOrder(F[19].processFirstOrder(F[18].processFirstOrder(b, c), c), c);
  b = m_tubeV3B.process2xFlushed(b * m_volumeGain * static_cast<T>(0.08f), T(1), c);
  b = m_channels.active(kAmpCrunch) ? m_tonestacks[kAmpCrunch].process(b, c) : m_tonestacks[kAmpDrive].process(b, c);
  return F[21].processFirstOrder(b, c);
}

template <typename T, int P>
T amp_brennixOberlin<T, P>::sample(T x, int c) {
  qelcGenfilter<T, P>* F = m_interstage;
  T s = m_signalIO.processInput(x, c);
  const T supply = m_powerSupply.getTapVoltage(0, c);
  s = F[0].processFirstOrder(s, c);
  // The first triode computes in double precision in both engines.
  const T v = static_cast<T>(m_tubeV1B.process(static_cast<double>(s), 1.0, c));

  const bool clean = m_channels.active(kAmpClean);
  T a;
  if (clean) {
    a = F[2].processFirstOrder(F[1].processFirstOrder(v, c), c);
    a = m_cleanGainSplit.process(m_tonestacks[kAmpClean].process(a, c), c);
  } else {
    a = F[9].processFirstOrder(v, c);
    a = F[12].processFirstOrder(F[11].processFirstOrder(F[10].processFirstOrder(a, c), c), c) * m_preGain;
  }
  T b = F[4].processFirstOrder(F[3].processFirstOrder(m_tubeV1A.process(a, T(1), c), c), c);
  if (!clean) b = drivePath(b, c);

  T m = static_cast<T>(b * 0.035075);
  m = F[6].processFirstOrder(F[5].processFirstOrder(m, c), c);
  T p = m_tubeV3A.process(m, T(1), c) * m_powerDrive;
  p = F[8].processFirstOrder(F[7].processFirstOrder(p, c), c);

  const T o = static_cast<T>(
      qelPushPullSection(m_tubeLtpPositive, m_tubeOutput, p, m_feedbackTap[c], T(1), supply, c) * 0.25);
  qelSag(m_powerSupply, o, c);
  // A bypassed transformer leaves the tap at the 0 the preparation wrote.
  const T y = qelTransformerStep(m_transformer, o, c, supply, m_feedbackTap[c], m_feedbackFactor);
  return m_signalIO.processOutput(y, c) * m_outputGain;
}

template <typename T, int P>
void amp_brennixOberlin<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  qelProcessInRuns(block, frames, channels, [&](T x, int c) { return sample(x, c); });
}

template void amp_brennixOberlin<float, 0>::processBlock(Block, int32_t, int32_t);
template void amp_brennixOberlin<double, 1>::processBlock(Block, int32_t, int32_t);
template float amp_brennixOberlin<float, 0>::sample(float, int);
template double amp_brennixOberlin<double, 1>::sample(double, int);
template float amp_brennixOberlin<float, 0>::drivePath(float, int);
template double amp_brennixOberlin<double, 1>::drivePath(double, int);
