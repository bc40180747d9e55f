// A Kesh model's signal path: every stage for one sample, then the next sample, channel
// after channel, in place.

#include "modules/kesh/amp_brennixKesh.h"

#include "modules/stages/qelPowerSection.h"
#include "modules/stages/qelSampleRuns.h"

// sample() calls this only while clean is off. The order of the stages matters because the tubes
// are nonlinear: a filter moved across one changes the sound.
template <typename T, int P, typename Line>
T amp_brennixKesh<T, P, Line>::drivePath(T v, T s3, int c) {
  qelcGenfilter<T, P>* F = m_interstage;
  v = F[12].processFirstOrder(F[11].processFirstOrder(F[10].processFirstOrder(v, c), c), c);
  const T g = F[5].processFirstOrder(driveStage(m_tubeV2A, v, s3, c), c);
  // The gate receives the same signal for both of its inputs, so it is steered by what it passes.
  // It sits between V2A and V2B, ahead of the remaining gain.
  v = driveStage(m_tubeV2B, m_noiseGate.process(g, g, c), s3, c);
  v = F[16].processFirstOrder(F[15].processFirstOrder(v, c), c);
  v = F[18].processFirstOrder(F[17].processFirstOrder(v, c), c);
  // The channel volume is applied in front of V3A, so it changes this tube's drive as well as the
  // level.
  v = driveStage(m_tubeV3A, v * m_secondGain * static_cast<T>(0.08f), s3, c);
  // With clean ruled out, anything but ultra means crunch.
  v = m_channels.active(kAmpDrive) ? m_tonestacks[kAmpDrive].process(v, c) : m_tonestacks[kAmpCrunch].process(v, c);
  return F[7].processFirstOrder(F[6].processFirstOrder(v * static_cast<T>(0.31f), c), c);
}

template <typename T, int P, typename Line>
T amp_brennixKesh<T, P, Line>::sample(T x, int c) {
  qelcGenfilter<T, P>* F = m_interstage;
  const T in = m_signalIO.processInput(x, c);
  const T s0 = m_powerSupply.getTapVoltage(0, c);
  const T s1 = m_powerSupply.getTapVoltage(1, c);
  m_powerSupply.getTapVoltage(2, c);  // read only to advance the chain of taps
  const T s3 = m_powerSupply.getTapVoltage(3, c);

  const bool clean = m_channels.active(kAmpClean);
  // Clean enters V1A at 0.95 * 1.9, about 1.805, the drive channels at 0.95. The product with the
  // input is formed in double and rounded to T once.
  const double level = clean ? 0.95 * static_cast<double>(1.9f) : 0.95;
  T v = m_tubeV1A.process(static_cast<T>(static_cast<double>(in) * level), s3, c);
  if (clean) {
    qelcGenfilter<T, P>* C = m_cleanFilters;
    v = C[1].processBiquad(C[0].processFirstOrder(v, c), c);
    v = C[3].processFirstOrder(C[2].processFirstOrder(v, c), c);
    v = m_cleanGainSplit.process(m_tonestacks[kAmpClean].process(v, c) * static_cast<T>(0.8f), c);
  } else {
    v = F[8].processFirstOrder(F[1].processFirstOrder(F[0].processFirstOrder(v, c), c), c);
    // Filter 9 carries the gain pot's network, both its corner and its level.
    v = F[2].processFirstOrder(F[9].processFirstOrder(v, c), c);
    v = F[4].processFirstOrder(F[3].processFirstOrder(v, c), c);
  }
  v = m_tubeV1B.process(v, s3, c);
  // For clean one shelf takes the place of the whole drive path; the two meet again at V3B.
  v = clean ? F[19].processFirstOrder(v, c) : drivePath(v, s3, c);
  // The power drive scales the signal before the feedback is subtracted, so it shifts the balance
  // between signal and feedback too.
  const T m = m_tubeV3B.process(v * static_cast<T>(0.0374f), s3, c) * static_cast<T>(0.8f) * m_powerDrive;

  // The feedback of the previous sample through the presence divider and the resonance shelf.
  T& tap = m_feedbackTap[c];
  // The tap must be read before it is cleared and refilled below. Using the last sample's value
  // closes the loop without having to solve it within one sample.
  const T r = m_resonanceFilter.processFirstOrder(m_presenceSplit.processDivider(tap, c), c);
  T w;
  if constexpr (Line::kFeedbackSubtractedTwice) {
    T positive, negative;
    // One half sees the feedback twice, the other once with opposite sign. With m = 1 and r = 0.1
    // the inputs are 0.8 * 0.157 = 0.1256 and -0.9.
    m_tubeLtpPositive.processLongTailPairInputs((m - r - r) * static_cast<T>(0.157f), r - m, positive, negative, s1,
                                                c);
    w = m_tubeOutput.processOutputStage(positive, negative, s0, c);
  } else {
    w = qelPushPullSection(m_tubeLtpPositive, m_tubeOutput, m, r, s1, s0, c);
  }
  // The taps for this sample have already been read, so the load of w reaches the tubes with the
  // next one.
  qelSag(m_powerSupply, w, c);
  // A bypassed transformer gives no pickup: nothing of the output enters the loop then.
  tap = T(0);
  const T y = qelTransformerStep(m_transformer, w, c, s0, tap, m_feedbackFactor);
  return m_signalIO.processOutput(y, c) * m_outputGain;
}

template <typename T, int P, typename Line>
void amp_brennixKesh<T, P, Line>::processBlock(Block block, int32_t frames, int32_t channels) {
  qelProcessInRuns(block, frames, channels, [&](T x, int c) { return sample(x, c); });
}

#define QEL_KESH_PROCESS(T, P, L)                                              \
  template void amp_brennixKesh<T, P, L>::processBlock(Block, int32_t, int32_t); \
  template T amp_brennixKesh<T, P, L>::sample(T, int);                            \
  template T amp_brennixKesh<T, P, L>::drivePath(T, T, int)
QEL_KESH_INSTANTIATE(QEL_KESH_PROCESS);
