// The Duskan amplifier's signal path: every stage for one sample, then the next sample,
// channel after channel, in place.
//
// A sample's path is cut in two: the front (input shaping, V1A and the channel's
// filters up to the grid of V1B) depends on nothing of the earlier samples but its own
// stages' states, while the rest waits for the previous sample's supply sag and
// feedback. So the front of the next sample is computed before the rest of this one:
// every stage still sees its samples in order, and the processor works on both at once.

#include "modules/duskan/amp_brennixDuskan.h"

#include "dsp/filter/qelFlush.h"
#include "modules/stages/qelPowerSection.h"

namespace {

// Samples per run: the block is copied to a local buffer, so the stages' states are
// not reloaded after every store into the caller's buffer.
constexpr int32_t kRun = 64;

}  // namespace

template <typename T, int P, typename Forms>
T amp_brennixDuskan<T, P, Forms>::front(T x, int c) {
  const T a = m_power.input(x, c);
  const T t = Forms::inputTriode(m_tubeV1A, a, c);
  qelcGenfilter<T, P>* F = m_voicing;
  if (m_bClean) {
    T u = F[0].processFirstOrder(t, c);
    u = m_cleanTonestack.process(Forms::cleanStackInput(u), c);
    u = F[22].processFirstOrder(F[21].processFirstOrder(F[13].processFirstOrder(u, c), c), c);
    u = m_bBright ? m_cleanGainSplit.process(u, c) : u * m_cleanGainFactor;
    return T(4) * u;
  }
  T u = F[2].processFirstOrder(t, c);
  u = F[3].processFirstOrder(u, c);
  u = F[16].processFirstOrder(u, c);
  u = F[9].processFirstOrder(u, c);
  u = F[10].processFirstOrder(u, c);
  return u * m_leadGainFactor;
}

template <typename T, int P, typename Forms>
T amp_brennixDuskan<T, P, Forms>::cleanChannel(T u, T s3, int c) {
  const T v = stage(kDuskanV1BNoCap, u, s3, c);
  return Forms::cleanOutput(m_voicing[1].processFirstOrder(v, c));
}

template <typename T, int P, typename Forms>
T amp_brennixDuskan<T, P, Forms>::leadChannel(T u, T s3, int c) {
  qelcGenfilter<T, P>* F = m_voicing;
  T v = m_bGainBoost ? F[20].processFirstOrder(stage(kDuskanV1BCap, u, s3, c), c) : stage(kDuskanV1BNoCap, u, s3, c);
  v = F[12].processFirstOrder(v, c);
  v = F[4].processFirstOrder(v, c);
  v = F[5].processFirstOrder(v, c);
  v = F[11].processFirstOrder(v, c);
  v = F[17].processFirstOrder(v, c);
  v = stage(kDuskanV2A, v, s3, c);
  v = m_diodeGate.process(v, v, c);
  v = m_postGateFilter.processFirstOrder(v, c);
  v = stage(kDuskanV2B, v, s3, c);
  v = F[18].processFirstOrder(F[6].processFirstOrder(v, c), c);
  v = m_leadTonestack.process(v, c);
  v = F[25].processFirstOrder(F[24].processFirstOrder(F[23].processFirstOrder(v, c), c), c);
  return Forms::leadOutput(v, m_leadVolumeFactor);
}

template <typename T, int P, typename Forms>
T amp_brennixDuskan<T, P, Forms>::preampBack(T u, int c) {
  const T d = m_bClean ? cleanChannel(u, T(1), c) : leadChannel(u, T(1), c);
  const T w = m_reverb.processSample(Forms::reverbInput(d), c);
  T s = Forms::reverbSum(w, d);
  s = m_voicing[8].processFirstOrder(m_voicing[7].processFirstOrder(s, c), c);
  return m_power.m_signalIO.processOutput(s, c) * m_fOutputGain;
}

template <typename T, int P, typename Forms>
T amp_brennixDuskan<T, P, Forms>::back(T u, int c) {
  if (!m_line.powerSection) return preampBack(u, c);
  const typename qelcPowerSection<T, P>::Taps supply = m_power.taps(c);
  const T s0 = supply.level, s2 = supply.tap2, s3 = supply.tap3;
  const T d = m_bClean ? cleanChannel(u, s3, c) : leadChannel(u, s3, c);

  const T w = m_reverb.processSample(Forms::reverbInput(d), c);
  T s = Forms::reverbSum(w, d);
  s = m_voicing[8].processFirstOrder(m_voicing[7].processFirstOrder(s, c), c);

  const T drive = qelFeedbackReturn(m_presence, m_nfbState[c], s, c);
  T v = m_tubes[kDuskanV3A - 1].process2xFlushed(drive, s3, c) * static_cast<T>(0.98282f);
  v = m_tubes[kDuskanV3B - 1].process2xFlushed(v, s2, c);
  v = m_voicing[15].processFirstOrder(m_voicing[14].processFirstOrder(v, c), c);
  const T o = m_tubes[kDuskanOutput - 1].processOutputStage(v, T(0), s0, c) * static_cast<T>(0.25f);
  // A bypassed transformer has no feedback tap: the loop gets nothing back, instead of
  // its last value scaled again every sample (which grows without bound above gain 1).
  if (m_power.transformerBypassed()) m_nfbState[c] = T(0);
  return m_power.output(o, c, s0, m_nfbState[c], m_nfbFactor) * m_fOutputGain;
}

template <typename T, int P, typename Forms>
void amp_brennixDuskan<T, P, Forms>::processBlock(Block block, int32_t frames, int32_t channels) {
  T run[kRun];
  for (int c = 0; c < channels; ++c) {
    T* io = block[c].pData;
    T next = front(io[0], c);
    for (int32_t start = 0; start < frames; start += kRun) {
      const int32_t n = frames - start < kRun ? frames - start : kRun;
      for (int32_t i = 0; i < n; ++i) run[i] = io[start + i];
      for (int32_t i = 0; i < n; ++i) {
        const T u = next;
        if (start + i + 1 < frames) next = front(i + 1 < n ? run[i + 1] : io[start + i + 1], c);
        run[i] = back(u, c);
      }
      for (int32_t i = 0; i < n; ++i) io[start + i] = run[i];
    }
  }
}

template void amp_brennixDuskan<float, 0>::processBlock(Block, int32_t, int32_t);
template float amp_brennixDuskan<float, 0>::front(float, int);
template float amp_brennixDuskan<float, 0>::back(float, int);
template float amp_brennixDuskan<float, 0>::preampBack(float, int);
template float amp_brennixDuskan<float, 0>::cleanChannel(float, float, int);
template float amp_brennixDuskan<float, 0>::leadChannel(float, float, int);
template void amp_brennixDuskan<double, 1>::processBlock(Block, int32_t, int32_t);
template double amp_brennixDuskan<double, 1>::front(double, int);
template double amp_brennixDuskan<double, 1>::back(double, int);
template double amp_brennixDuskan<double, 1>::preampBack(double, int);
template double amp_brennixDuskan<double, 1>::cleanChannel(double, double, int);
template double amp_brennixDuskan<double, 1>::leadChannel(double, double, int);
template void amp_brennixDuskan<float, 0, qelDuskanPreForms>::processBlock(Block, int32_t, int32_t);
template float amp_brennixDuskan<float, 0, qelDuskanPreForms>::front(float, int);
template float amp_brennixDuskan<float, 0, qelDuskanPreForms>::back(float, int);
template float amp_brennixDuskan<float, 0, qelDuskanPreForms>::preampBack(float, int);
template float amp_brennixDuskan<float, 0, qelDuskanPreForms>::cleanChannel(float, float, int);
template float amp_brennixDuskan<float, 0, qelDuskanPreForms>::leadChannel(float, float, int);
template void amp_brennixDuskan<double, 1, qelDuskanPreForms>::processBlock(Block, int32_t, int32_t);
template double amp_brennixDuskan<double, 1, qelDuskanPreForms>::front(double, int);
template double amp_brennixDuskan<double, 1, qelDuskanPreForms>::back(double, int);
template double amp_brennixDuskan<double, 1, qelDuskanPreForms>::preampBack(double, int);
template double amp_brennixDuskan<double, 1, qelDuskanPreForms>::cleanChannel(double, double, int);
template double amp_brennixDuskan<double, 1, qelDuskanPreForms>::leadChannel(double, double, int);
