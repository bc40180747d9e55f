// The Fenmore amplifier's signal path: every stage for one sample, then the next
// sample, channel after channel, in place.

#include "modules/fenmore/amp_brennixFenmore.h"

#include "modules/stages/qelSampleRuns.h"

// Here a is the output of V1A and r3 the voltage of supply tap 3, both handed over by sample().
// The signal passes its own tone stack and post gain before it returns to the shared stages.
template <typename T, int P>
T amp_brennixFenmore<T, P>::rhythmPath(T a, T r3, int c) {
  qelcGenfilter<T, P>* F = m_filters;
  T r = F[kRhythmShelf3800].processFirstOrder(a, c);
  if (m_bCrunch) {
    for (int k : {kRhythmHighpass170, kRhythmShelf200, kRhythmShelf5600, kLowpass11500}) r = F[k].processFirstOrder(r, c);
  } else {
    // The uncrunched branch mixes the highpass output with its input. A dryGain of 0 leaves h
    // alone, 1 gives v back, and 0.25 keeps a quarter of what the highpass removed.
    const T v = F[kRhythmShelf180].processFirstOrder(r, c);
    const T h = F[kRhythmHighpass4600].processFirstOrder(v, c);
    r = h + (v - h) * F[kRhythmHighpass4600].dryGain;
  }
  r = m_rhythmGainPot.process(r, c);
  r = F[kRhythmShelf680].processFirstOrder(r, c);
  r = m_tubes[kFenmoreTriode].process(r, r3, c);
  r = m_tubes[kFenmoreV6B].process(r * static_cast<T>(0.954841), r3, c);
  for (int k : {kBrightShelf, kCrunchShelf, kCrunchTopShelf}) r = F[k].processFirstOrder(r, c);
  return m_tonestackRhythm.process(r, c) * m_postGainRhythm;
}

// Filters and tubes alternate in series. V1B and V2A run on tap 3, while V2B, V5B and V5A run on
// tap 2, which is why two voltages come in.
template <typename T, int P>
T amp_brennixFenmore<T, P>::leadPath(T a, T r3, T r2, int c) {
  qelcGenfilter<T, P>* F = m_filters;
  T l = a;
  for (int k : {kLowpass11500, kLeadGainHighpass, kLeadShelf4300, kLeadShelf300, kLeadShelf470})
    l = F[k].processFirstOrder(l, c);
  // The pre gain sits in front of V1B, so it sets how hard this tube and the later ones are
  // driven. The post gain at the end leaves the drive of these tubes alone.
  l = m_tubes[kFenmoreV1B].process2xFlushed(l * m_leadPreGain, r3, c);
  l = F[kLeadShelf2740].processFirstOrder(F[kLeadShelf240].processFirstOrder(l, c), c);
  l = m_tubes[kFenmoreV2A].process2xFlushed(l, r3, c);
  l = F[kLeadLowpass2000].processFirstOrder(l, c);
  l = m_tubes[kFenmoreV2B].process2xFlushed(l, r2, c);
  l = F[kLeadShelf600].processFirstOrder(l, c);
  l = m_tubes[kFenmoreV5B].process2xFlushed(l, r2, c);
  for (int k : {kLeadShelf19300, kLeadShelf2, kLeadShelf2700, kLeadShelf620}) l = F[k].processFirstOrder(l, c);
  l = m_tubes[kFenmoreV5A].process2xFlushed(l, r2, c);
  for (int k : {kLeadShelf30, kLeadShelf220, kLeadShelf3000}) l = F[k].processFirstOrder(l, c);
  return m_tonestackLead.process(l, c) * m_postGainLead;
}

template <typename T, int P>
T amp_brennixFenmore<T, P>::sample(T x, int c) {
  const T in = m_signalIO.processInput(x, c);
  // Reading a tap also advances the chain, so each one is read once per sample, in order from 0.
  const T r0 = m_powerSupply.getTapVoltage(0, c);
  const T r1 = m_powerSupply.getTapVoltage(1, c);
  const T r2 = m_powerSupply.getTapVoltage(2, c);
  const T r3 = m_powerSupply.getTapVoltage(3, c);
  const T a = m_tubes[kFenmoreV1A].process(static_cast<T>(0.98) * in, r3, c);
  // One path runs per sample; the filters and tubes of the other channel are not stepped.
  T b = m_bRhythmChannel ? rhythmPath(a, r3, c) : leadPath(a, r3, r2, c);
  b = m_filters[kHighpass20].processFirstOrder(b, c);
  const T p = m_tubes[kFenmoreV3A].process(b, r2, c);
  const T y = m_power.process(p, r1, r0, c, m_powerSupply, true);
  // The output level is applied last, so it changes loudness but not the drive of a tube.
  return qelFlush<T>(m_signalIO.processOutput(y, c)) * m_outputLevel;
}

template <typename T, int P>
void amp_brennixFenmore<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  // The stages keep state per channel c, so the samples of one channel must arrive in time order.
  qelProcessInRuns(block, frames, channels, [&](T x, int c) { return sample(x, c); });
}

template void amp_brennixFenmore<float, 0>::processBlock(Block, int32_t, int32_t);
template void amp_brennixFenmore<double, 1>::processBlock(Block, int32_t, int32_t);
template float amp_brennixFenmore<float, 0>::sample(float, int);
template double amp_brennixFenmore<double, 1>::sample(double, int);
template float amp_brennixFenmore<float, 0>::rhythmPath(float, float, int);
template double amp_brennixFenmore<double, 1>::rhythmPath(double, double, int);
template float amp_brennixFenmore<float, 0>::leadPath(float, float, float, int);
template double amp_brennixFenmore<double, 1>::leadPath(double, double, double, int);
