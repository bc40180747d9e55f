/*
 * Gates the signal through four bands in series, each taking its input from the band before. In
 * each band an envelope of what the band filter removes is compared with a threshold, and the
 * resulting gain picks a precomputed coefficient row for the gate filter. Parameter changes
 * rebuild thresholds or parts of that table through setupFilters, so the sample loop designs no
 * filters. The design values must be written before thresholds or tables are derived from them, as
 * the constructor and OnPrepare do. A positive m_iBusySamples replaces the gating with an audition
 * of the last band's filter.
 */
#include "modules/dynamics/fx_noisegate.h"

#include "dsp/filter/qelFlush.h"
#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelHeldControl.h"
#include "modules/qelParamTable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

enum Action : int32_t { kThreshold, kClosedGain, kRange, kFrequency };

// The kept settings. Beside them the gate answers a code kept for old callers that acts
// on nothing, and the learn command, a momentary switch that reads off.
namespace pc = qelParamCode;
using Gate = qelNoiseGateSettings;
constexpr size_t kFloat = sizeof(float);
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kThreshold1, offsetof(Gate, fThreshold), kThreshold).startsAt(2.0f),
    qelFloatRow(pc::kThreshold2, offsetof(Gate, fThreshold) + kFloat, kThreshold).startsAt(2.0f),
    qelFloatRow(pc::kThreshold3, offsetof(Gate, fThreshold) + 2 * kFloat, kThreshold).startsAt(2.0f),
    qelFloatRow(pc::kThreshold4, offsetof(Gate, fThreshold) + 3 * kFloat, kThreshold).startsAt(2.0f),
    qelFloatRow(pc::kGateBand2Db, offsetof(Gate, fDb) + kFloat, kClosedGain).startsAt(-16.0f),
    qelFloatRow(pc::kGateBand3Db, offsetof(Gate, fDb) + 2 * kFloat, kClosedGain).startsAt(-16.0f),
    qelFloatRow(pc::kGateBand4Db, offsetof(Gate, fDb) + 3 * kFloat, kClosedGain).startsAt(0.0f),
    qelFloatRow(pc::kGateRange, offsetof(Gate, fRange), kRange).startsAt(10.0f).ranges(0.0f, 10.0f, "", "%.1f"),
    qelFloatRow(pc::kGateFrequency, offsetof(Gate, fFrequency), kFrequency).startsAt(3500.0f),
};

// The band design table.
constexpr float kBandFreq[4] = {10000, 750, 200, 1000};
constexpr float kBandQ[4] = {0.5f, 0.5f, 0.5f, 0.5f};
constexpr float kGateType[4] = {4, 1, 2, 1};
constexpr float kBandType[4] = {4, 7, 4, 7};
// The threshold at knob 0 is exactly this level; the knob's law and the learn command both measure
// from it.
constexpr float kFloorLevel[4] = {0.0001f, 0.0003f, 0.0003f, 0.0003f};
// Envelope smoothing per sample at 44100 Hz.
constexpr float kEnvelopeBase[4] = {0.999f, 0.999f, 0.9998f, 0.999f};
// Knob 10 sets a threshold this many times the floor.
constexpr float kThresholdSpan = 1000.0f;
// A learned threshold stands this far above the noise heard.
constexpr float kLearnMargin = 25.0f;

template <int P>
const char* prepareScope() {
  if constexpr (P == 0) return "fx_noisegate<float, 0>::OnPrepare";
  return "fx_noisegate<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
fx_noisegate<T, P>::fx_noisegate(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
  // Codes may rebuild tables before the first preparation: the design values, open gates
  // and thresholds are defined from the start.
  writeDesignTable();
  openGates();
  for (int k = 0; k < kBands; ++k) applyThreshold(k, qelSafeFloat(this->m_state.fThreshold[k]));
}

template <typename T, int P>
void fx_noisegate<T, P>::writeDefaults() {
  qelNoiseGateSettings& s = this->m_state;
  s.fReserved1 = 1.0f;
  s.fReserved2 = 1.0f;
  // Band 1 has no closed-gain row, so writeRowDefaults cannot supply this value. setupFilters does
  // not use it either, since band 1 closes by moving its corner.
  s.fDb[0] = -16.0f;
  this->writeRowDefaults();
}

template <typename T, int P>
void fx_noisegate<T, P>::writeDesignTable() {
  // Ends any running audition, so gating resumes with the first block after preparation.
  m_iBusySamples = -1;
  std::memcpy(m_fBandFreq, kBandFreq, sizeof m_fBandFreq);
  std::memcpy(m_fBandQ, kBandQ, sizeof m_fBandQ);
  std::memcpy(m_fGateType, kGateType, sizeof m_fGateType);
  std::memcpy(m_fBandType, kBandType, sizeof m_fBandType);
  std::memcpy(m_fFloorLevel, kFloorLevel, sizeof m_fFloorLevel);
}

template <typename T, int P>
void fx_noisegate<T, P>::openGates() {
  for (int ch = 0; ch < 2; ++ch)
    for (int k = 0; k < kBands; ++k) {
      // A gain of 1 is what the meters read until the first processed sample derives it from the
      // envelope again. Filter histories are not touched here.
      m_gateGain[ch][k] = T(1);
      m_envelope[ch][k] = T(0);
    }
}

template <typename T, int P>
void fx_noisegate<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  writeDesignTable();
  // Thresholds are multiples of m_fFloorLevel, so the design table has to be in place first.
  // Indexing by band relies on the four threshold codes being consecutive.
  for (int k = 0; k < kBands; ++k) this->reapply(pc::kThreshold1 + k);
  openGates();
  for (int ch = 0; ch < 2; ++ch)
    for (int k = 0; k < kBands; ++k) {
      // The gate filters serve as storage for sample histories; processBlock takes their
      // coefficients from m_gateTable.
      m_gateFilters[ch][k].setSampleRate(static_cast<T>(this->getSampleRate()));
      qelcGenfilter<T, P>& d = m_bandFilters[ch][k];
      d.setSampleRate(static_cast<T>(this->getSampleRate()));
      d.setFrequency(static_cast<T>(m_fBandFreq[k]));
      d.setType(static_cast<int>(m_fBandType[k]));
      d.setQ(static_cast<T>(m_fBandQ[k]));
    }
  // Raising the per-sample factor to 44100 / rate keeps the decay time the same at every rate: at
  // 88200 Hz, 0.999 becomes its square root, about 0.9995.
  for (int k = 0; k < kBands; ++k)
    m_envelopeCoeff[k] = static_cast<T>(
        std::pow(static_cast<double>(kEnvelopeBase[k]), 44100.0 / static_cast<double>(this->getSampleRate())));
  setupFilters(-1);
}

template <typename T, int P>
void fx_noisegate<T, P>::applyThreshold(int band, float stored) {
  const float knob = this->heldControl(stored, pc::kThreshold1 + band);
  const float floor = m_fFloorLevel[band];
  const float ratio = (kThresholdSpan * floor) / floor;
  // An exponential knob: 0 gives the floor, 5 about 31.6 times it and 10 a thousand times. For
  // band 1, knob 2 gives 0.0001 * 1000^0.2, about 0.0004.
  const float t = floor * std::exp((knob / 10.0f) * std::log(ratio));
  m_threshold[band] = static_cast<T>(t);
  // The inverse spares the sample loop a division. A threshold that is not positive gets 1, which
  // avoids an infinite factor.
  m_thresholdInv[band] = m_threshold[band] > T(0) ? T(1) / m_threshold[band] : T(1);
}

template <typename T, int P>
void fx_noisegate<T, P>::learn() {
  qelNoiseGateSettings& s = this->m_state;
  for (int k = 0; k < kBands; ++k) {
    // The louder channel decides, because both channels share one threshold per band.
    const T level = m_envelope[1][k] > m_envelope[0][k] ? m_envelope[1][k] : m_envelope[0][k];
    m_threshold[k] = T(kLearnMargin) * level;
    m_thresholdInv[k] = m_threshold[k] > T(0) ? T(1) / m_threshold[k] : T(1);
    const double floor = m_fFloorLevel[k];
    const double ceiling = static_cast<double>(kThresholdSpan * m_fFloorLevel[k]);
    // Inverts the law in applyThreshold: a level 31.6 times the floor gives knob 5. Silence makes
    // the logarithm minus infinity, which is why the value passes through qelSafeFloat before it
    // is used as a setting.
    const auto knob = static_cast<float>(10.0 * std::log(static_cast<double>(m_threshold[k]) / floor) /
                                         std::log(ceiling / floor));
    // Halving the knob takes the square root of the threshold's ratio to the floor. A computed 6,
    // about 63 times the floor, is stored as 3, about 8 times; band 4 keeps the full value.
    s.fThreshold[k] = k < 3 ? 0.5f * qelSafeFloat(knob) : knob;
  }
  for (int k = 0; k < kBands; ++k) this->setFloat(pc::kThreshold1 + k, qelSafeFloat(s.fThreshold[k]));
  // Written straight into the state without the row's paramStored, so the rebuild below is what
  // makes band 1 follow it.
  s.fRange = 10.0f;
  setupFilters(-1);
}

template <typename T, int P>
void fx_noisegate<T, P>::rangeCorners(float range, T fs, T* lowest, T* step) {
  // Range 10 gives r = 0 and range 0 gives r = 1, bent exponentially between. At 48000 Hz, range 5
  // gives r of about 0.095, so a lowest corner near 2290 Hz and steps of about 21.7 Hz.
  const double u = (10.0 - static_cast<double>(qelSafeFloat(range))) * 0.1 * 4.5;
  const double r = std::clamp((std::exp(u) - 1.0) / (std::exp(4.5) - 1.0), 0.0, 1.0);
  T fMin = static_cast<T>(r) * fs * T(0.5);
  // Keeps a fully closed band 1 from cutting below 1000 Hz, which is where range 10 ends up.
  if (fMin < T(1000)) fMin = T(1000);
  *lowest = fMin;
  *step = (fs * T(0.5) - fMin) / T(kSteps);
}

template <typename T, int P>
template <typename F>
void fx_noisegate<T, P>::fillSteps(qelcGenfilter<T, P>& stage, int band, F stepDesign) {
  stage.setType(static_cast<int>(m_fGateType[band]));
  stage.setQ(static_cast<T>(m_fBandQ[band]));
  for (int t = 0; t < kSteps; ++t) {
    // Must run before the coefficients are read, and in ascending t, since band 1's design adds to
    // its corner on each call.
    stepDesign(t);
    T* c = m_gateTable[t][band];
    c[0] = stage.c0;
    c[1] = stage.c1;
    c[2] = stage.c2;
    c[3] = stage.d1;
    c[4] = stage.d2;
  }
}

template <typename T, int P>
void fx_noisegate<T, P>::setupFilters(int band) {
  if (band < -1 || band >= kBands) return;
  const qelNoiseGateSettings& s = this->m_state;
  const T fs = static_cast<T>(this->getSampleRate());
  // A scratch filter does the designing. The running gate filters keep their histories and simply
  // meet new coefficients in the table.
  qelcGenfilter<T, P> stage(1, T(44100));
  stage.setSampleRate(fs);
  const bool all = band == -1;
  if (all || band == 0) {
    T corner, step;
    rangeCorners(s.fRange, fs, &corner, &step);
    fillSteps(stage, 0, [&](int) {
      // Step 0, the closed end, gets the lowest corner; step 999 ends one step short of half the
      // sample rate.
      stage.setFrequency(corner);
      corner += step;
    });
  }
  for (int k = 1; k < kBands; ++k) {
    if (!all && band != k) continue;
    // The last band follows the user's frequency; bands 2 and 3 use the design table.
    const T hz = k == 3 ? static_cast<T>(qelSafeFloat(s.fFrequency)) : static_cast<T>(m_fBandFreq[k]);
    const T dB = static_cast<T>(this->heldControl(s.fDb[k], pc::kGateBand2Db));  // every band's closed gain alike
    stage.setType(static_cast<int>(m_fGateType[k]));
    stage.setFrequency(hz);
    // The cut shrinks linearly in dB as the step rises: with -16 dB, step 0 gets about -15.98,
    // step 499 gets -8 and step 999 gets 0, fully open.
    fillSteps(stage, k, [&](int t) { stage.setGain(dB * static_cast<T>(999 - t) * T(0.001)); });
  }
  // The last band's detector must sit at the same frequency as its gate, so both channels' filters
  // are retuned along with the table.
  if (all || band == 3)
    for (auto& filters : m_bandFilters) {
      qelcGenfilter<T, P>& d = filters[3];
      d.setSampleRate(fs);
      d.setFrequency(static_cast<T>(qelSafeFloat(s.fFrequency)));
      d.setType(static_cast<int>(m_fBandType[3]));
      d.setQ(static_cast<T>(m_fBandQ[3]));
    }
}

template <typename T, int P>
void fx_noisegate<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  switch (row.action) {
    case kThreshold: applyThreshold(row.code - pc::kThreshold1, qelSafeFloat(value)); break;
    case kClosedGain: setupFilters(-1); break;
    case kRange: setupFilters(0); break;
    default:
      // Two seconds in frames, 96000 at 48000 Hz. OnPrepare itself reapplies only the threshold
      // rows, so its own reapplying starts no audition.
      m_iBusySamples = static_cast<int32_t>(2.0f * this->getSampleRate());
      setupFilters(3);
      break;
  }
}

template <typename T, int P>
int32_t fx_noisegate<T, P>::setOtherValue(int32_t code, float, int32_t, bool on) {
  if (code == pc::kGateNothing) return 1;
  if (code != pc::kGateLearn) return 0;
  // Switching off is accepted as handled but changes nothing.
  if (on) learn();
  return 1;
}

template <typename T, int P>
int32_t fx_noisegate<T, P>::getOtherValue(int32_t code, float* value, int32_t*, bool* on) {
  // Relies on four consecutive codes, one per band, and reads channel 0 only.
  if (code >= pc::kGateGain1 && code <= pc::kGateGain1 + 3) {
    // Meters, not settings: written, yet not reported as handled.
    *value = static_cast<float>(m_gateGain[0][code - pc::kGateGain1]);
    return 0;
  }
  if (code == pc::kGateBusy) {
    *on = m_iBusySamples > 0;
    return 0;
  }
  if (code == pc::kGateNothing) return 1;
  if (code != pc::kGateLearn) return 0;
  *on = false;
  return 1;
}

template <typename T, int P>
int fx_noisegate<T, P>::gateStepOf(T g) {
  // Maps gain 0..1 to a table row by truncation: 0.5 gives 499.5 and so row 499, and 1 gives row
  // 999. The limits keep the index inside the table for larger gains too.
  const T t = g * T(kSteps - 1);
  if (!(t > T(0))) return 0;  // also a NaN
  if (t > T(kSteps - 1)) return kSteps - 1;
  return static_cast<int>(t);
}

template <typename T, int P>
void fx_noisegate<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  for (int ch = 0; ch < channels; ++ch) {
    T* buffer = block[ch].pData;
    // The audition overwrites the signal with the band filter's output. The gates are skipped, so
    // their envelopes, gains and histories stand still until it ends.
    if (m_iBusySamples > 0) {
      qelcGenfilter<T, P>& audition = m_bandFilters[ch][3];
      for (int32_t n = 0; n < frames; ++n) buffer[n] = audition.processBiquad(buffer[n], 0);
      continue;
    }
    // Envelopes and gate histories on local state across the block.
    T env[kBands], gain[kBands], x1[kBands], x2[kBands], y1[kBands], y2[kBands];
    for (int k = 0; k < kBands; ++k) {
      const qelcGenfilter<T, P>& g = m_gateFilters[ch][k];
      env[k] = m_envelope[ch][k];
      gain[k] = m_gateGain[ch][k];
      x1[k] = g.x1[0];
      x2[k] = g.x2[0];
      y1[k] = g.y1[0];
      y2[k] = g.y2[0];
    }
    for (int32_t n = 0; n < frames; ++n) {
      T x = buffer[n];
      for (int k = 0; k < kBands; ++k) {
        // x is already the output of the earlier gates, so the order of the bands matters. The
        // difference x - y is the part this band's filter took out, and its smoothed magnitude is
        // the band's level.
        const T y = m_bandFilters[ch][k].processBiquad(x, 0);
        const T c = m_envelopeCoeff[k];
        env[k] = env[k] * c + std::fabs(x - y) * (T(1) - c);
        // Below the threshold the gain falls in proportion to the envelope: half the threshold
        // gives 0.5 and row 499. At or above it the gate is fully open.
        gain[k] = env[k] <= m_threshold[k] ? env[k] * m_thresholdInv[k] : T(1);
        const T* q = m_gateTable[gateStepOf(gain[k])][k];
        // The table holds the feedback terms with the sign that needs subtracting here, in the
        // order fillSteps wrote them.
        const T out = qelFlush(q[0] * x + q[1] * x1[k] + q[2] * x2[k] - q[3] * y1[k] - q[4] * y2[k]);
        // The older sample has to move first, since x1 still holds the previous input; the outputs
        // shift the same way.
        x2[k] = x1[k];
        x1[k] = x;
        y2[k] = y1[k];
        y1[k] = out;
        x = out;
      }
      buffer[n] = x;
    }
    for (int k = 0; k < kBands; ++k) {
      qelcGenfilter<T, P>& g = m_gateFilters[ch][k];
      m_envelope[ch][k] = env[k];
      m_gateGain[ch][k] = gain[k];
      g.x1[0] = x1[k];
      g.x2[0] = x2[k];
      g.y1[0] = y1[k];
      g.y2[0] = y2[k];
    }
  }
  // Counted once per block, after all channels, so both channels audition the same frames and the
  // switch back falls on a block boundary. Holding negative values at -1 stops the counter from
  // running down without end.
  m_iBusySamples -= frames;
  if (m_iBusySamples < 0) m_iBusySamples = -1;
}

template class fx_noisegate<float, 0>;
template class fx_noisegate<double, 1>;

const std::span<const qelParamRow> qelNoiseGateTraits::kParamRows = kParams;

void fx_noisegate_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelNoiseGateTraits>::registerModel<fx_noisegate>(cores);
}
