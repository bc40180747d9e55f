/*
 * Runs audio through a resonant filter whose corner moves along a precomputed table, with an
 * optional overtone path and a dry/wet mix. Parameter changes arrive in paramStored, which
 * rebuilds the tables, switches mode or recomputes a gain. For each sample nextPosition turns the
 * mode, its speed or target and sometimes the input level into a position, and processBlock maps
 * that position to a table index. The record m_state links the two sides: controlMode decides
 * which Amount is stored, which one is read back and how the position moves. OnPrepare must run
 * after a rate change, because the tables, the envelope filter and the BPM and SMART speeds depend
 * on the rate.
 */
#include "modules/modulation/wah.h"

#include "dsp/filter/qelFlush.h"
#include "dsp/filter/qelFilterSettings.h"
#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelParamTable.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>

namespace {

// The mix is handled by the default branch of paramStored, so a new action without its own case
// there would be taken for a mix change.
enum Action : int32_t { kSweep, kMode, kAmount, kOvertones, kMix };

// The Amount and the mix answer the panel's codes as well. Each mode keeps its own
// Amount: those rows are kept by the model's own rule.
namespace pc = qelParamCode;
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kWahMinFrequency, offsetof(qelWahState, minFrequency), kSweep).startsAt(200.0f),
    qelFloatRow(pc::kWahMinQ, offsetof(qelWahState, minQ), kSweep).startsAt(1.5f),
    qelFloatRow(pc::kWahMaxFrequency, offsetof(qelWahState, maxFrequency), kSweep).startsAt(1500.0f),
    qelFloatRow(pc::kWahMaxQ, offsetof(qelWahState, maxQ), kSweep).startsAt(1.6f),
    qelFloatRow(pc::kWahResponse, offsetof(qelWahState, responseType), kSweep, qelParamStore::kInt).startsAt(0.0f),
    // 0 BPM, 1 MIDI, 2 SMART, 3 AUTO.
    qelFloatRow(pc::kWahMode, offsetof(qelWahState, controlMode), kMode, qelParamStore::kInt)
        .startsAt(0.0f)
        .ranges(0.0f, 3.0f, "", "%.0f"),
    qelFloatRow(pc::kOvertones, offsetof(qelWahState, overtones), kOvertones).startsAt(0.0f),
    qelFloatRow(pc::kMix, offsetof(qelWahState, mix), kMix).startsAt(100.0f).alsoAnswers(pc::kWahMix),
    // The default mode's (BPM) Amount.
    qelFloatRow(pc::kAmount, offsetof(qelWahState, amountBpm), kAmount, qelParamStore::kByModel)
        .startsAt(2.0f)
        .alsoAnswers(pc::kWahPosition),
};

// These values are stored in controlMode and index the amounts array in paramRead, so their order
// and numbers must stay in step with that array and with the mode row's range of 0 to 3.
enum Mode : int32_t { kBpm = 0, kMidi = 1, kSmart = 2, kAuto = 3 };

// Full travel from 0 to 1 takes 2000 samples, about 45 ms at 44100 Hz and half that at 88200 Hz,
// because the step is not scaled by the rate.
constexpr float kSlew = 0.0005f;        // MIDI and AUTO: position step per sample
constexpr float kSmartDecay = 0.99999f;  // per sample, whatever the rate
constexpr float kEnvelopeCorner = 10.0f;

template <int P>
const char* prepareScope() {
  return P == 0 ? "wah<float, 0>::OnPrepare" : "wah<double, 1>::OnPrepare";
}

// Direct form I: the memories are plain past inputs and outputs, so they stay meaningful when the
// sweep hands over another coefficient set on the next sample. The flushed result is also what
// goes back into the feedback.
template <typename C, typename M, typename T>
T biquad(const C& k, M& m, T x) {
  const T y = qelFlush<T>(k.b0 * x + k.b1 * m.x1 + k.b2 * m.x2 - k.a1 * m.y1 - k.a2 * m.y2);
  m.x2 = m.x1;
  m.x1 = x;
  m.y2 = m.y1;
  m.y1 = y;
  return y;
}

// Moves q towards target by one slew step, resting within a step of it.
template <typename T>
T slew(T q, T target) {
  if (q + T(kSlew) < target) return q + T(kSlew);
  if (q - T(kSlew) > target) return q - T(kSlew);
  return q;
}

}  // namespace

template <typename T, int P>
wah<T, P>::wah(II_miscEngineServices& engine) : Frame(engine) {
  // Clears the reserved tail too, which no row or default below covers.
  std::memset(&this->m_state, 0, sizeof this->m_state);
  writeDefaults();
}

template <typename T, int P>
void wah<T, P>::writeDefaults() {
  qelWahState& b = this->m_state;
  // The default mode's (BPM) Amount starts where its row says: the row is kept by the
  // model's rule (a place per mode), so the row writer leaves it to this one.
  b.amountBpm = this->rowDefault(pc::kAmount);
  // The Amount row carries a default for BPM only, so the other three modes get theirs here.
  b.amountMidi = 0.0f;
  b.amountSmart = 2.0f;
  b.amountAuto = 7.0f;
  this->writeRowDefaults();
}

template <typename T, int P>
void wah<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  // The rows' own actions with the held values; the five sweep rows share one action, which
  // builds the sweep tables once, after the envelope filter.
  this->reapply(pc::kOvertones);
  // Goes through switchMode, which restarts the sweep and then calls setAmount, so the current
  // mode's speed is also recomputed for the new rate.
  this->reapply(pc::kWahMode);
  this->reapply(pc::kWahMix);
  const auto fs = static_cast<T>(this->getSampleRate());
  m_envelopeFilter.setLowpass(fs, T(kEnvelopeCorner), T(0.5));
  this->reapply(pc::kWahMinFrequency);
}

template <typename T, int P>
void wah<T, P>::buildSweepTables() {
  const qelWahState& b = this->m_state;
  const float f0 = qelSafeFloat(b.minFrequency), f1 = qelSafeFloat(b.maxFrequency);
  // Maps the 0..10 knob to a Q of 1 to 10; the default 1.5 gives 2.35. Band-pass then takes a
  // quarter of that, 0.5875.
  float q0 = 0.9f * qelSafeFloat(b.minQ) + 1.0f;
  float q1 = 0.9f * qelSafeFloat(b.maxQ) + 1.0f;
  const bool bandpass = b.responseType == 1;
  if (bandpass) {
    q0 *= 0.25f;
    q1 *= 0.25f;
  }
  int32_t mainType = 0;
  if (b.responseType == 0) mainType = 4;
  if (bandpass) mainType = 7;
  if (b.responseType == 2) mainType = 5;
  qelFilterSettings main{f0, 0.0f, q0, bandpass ? 0.0f : -3.0f, mainType};
  qelFilterSettings overtone{2.0f * f0, 0.0f, q0, -3.0f, 7};
  // Steps are a 1000th of the span, so entry 0 sits on the first corner and entry 999 one step
  // short of the second. With 200 and 1500 Hz the step is 1.3 Hz and the last entry 1498.7 Hz. A
  // maximum below the minimum gives a negative step and a downward sweep.
  const float df = (f1 - f0) / static_cast<float>(kSteps);
  const float dq = (q1 - q0) / static_cast<float>(kSteps);
  const auto fs = static_cast<T>(this->getSampleRate());
  auto take = [](const qelcGenfilter<T, P>& f) { return Coefficients{f.c0, f.c1, f.c2, f.d1, f.d2}; };
  for (int k = 0; k < kSteps; ++k) {
    m_mainDesigner.sampleRate = fs;
    m_mainDesigner.applySettings(main);
    m_sweepTable[k] = take(m_mainDesigner);
    m_overtoneDesigner.sampleRate = fs;
    m_overtoneDesigner.applySettings(overtone);
    m_overtoneTable[k] = take(m_overtoneDesigner);
    main.frequency = qelSafeFloat(main.frequency) + df;
    main.Q = qelSafeFloat(main.Q) + dq;
    // The overtone starts at twice the corner and moves by twice the step, so it stays an octave
    // above the main filter in every entry.
    overtone.frequency = qelSafeFloat(overtone.frequency) + 2.0f * df;
    overtone.Q = qelSafeFloat(overtone.Q) + dq;
  }
}

template <typename T, int P>
void wah<T, P>::switchMode(int32_t mode) {
  qelWahState& b = this->m_state;
  // Must be written before setAmount runs, since that method picks the field and the coefficient
  // from controlMode.
  b.controlMode = mode;
  float amount = 0.0f;
  switch (mode) {
    case kBpm:
    case kSmart:
      m_sweepPosition[0] = m_sweepPosition[1] = T(0);
      m_sweepDirection[0] = m_sweepDirection[1] = T(1);
      amount = mode == kBpm ? b.amountBpm : b.amountSmart;
      break;
    case kMidi:
      // Starts at the pedal's own position, so entering MIDI mode does not slew up from 0.
      m_sweepPosition[0] = m_sweepPosition[1] = static_cast<T>(0.1f * this->heldControl(b.amountMidi, pc::kAmount));
      amount = b.amountMidi;
      break;
    case kAuto:
      m_sweepPosition[0] = m_sweepPosition[1] = T(0);
      amount = b.amountAuto;
      break;
    default:
      // An unknown mode stays in the record with no Amount applied, and processBlock then leaves
      // the audio unchanged.
      return;
  }
  setAmount(amount);
}

template <typename T, int P>
void wah<T, P>::setAmount(float x) {
  // The record keeps x as given, while the derived speed or target uses the held value v.
  qelWahState& b = this->m_state;
  // One row describes the four modes' amounts (the model keeps them): each enters held to it.
  const auto v = static_cast<T>(this->heldControl(x, pc::kAmount));
  const auto fs = static_cast<T>(this->getSampleRate());
  switch (b.controlMode) {
    case kBpm:
      b.amountBpm = x;
      // The added 0.1 keeps the sweep moving at Amount 0. Amount 2 at 44100 Hz gives 0.000021 per
      // sample, so one way takes about 47600 samples, a little over a second; dividing by the rate
      // keeps that time constant.
      m_bpmRate = (v + T(0.1f)) * T(0.00001f) * T(44100) / fs;
      break;
    case kMidi:
      b.amountMidi = x;
      m_midiPosition = T(0.1f) * v;
      break;
    case kSmart:
      b.amountSmart = x;
      m_smartCoefficient = v * T(0.0001f) * T(44100) / fs;
      break;
    case kAuto:
      b.amountAuto = x;
      m_autoGain = T(4) * v;
      break;
    default:
      break;
  }
}

template <typename T, int P>
T wah<T, P>::nextPosition(int32_t c, T x) {
  T& pos = m_sweepPosition[c];
  T& dir = m_sweepDirection[c];
  switch (this->m_state.controlMode) {
    case kBpm: {
      T p = pos + m_bpmRate * dir;
      // Written as a negated test so that a NaN position also restarts at 0, heading up.
      if (!(p > T(0))) {
        dir = T(1);
        p = T(0);
      }
      if (p >= T(1)) {
        dir = T(-1);
        p = T(1);
      }
      pos = p;
      return p;
    }
    case kMidi:
      pos = slew(pos, m_midiPosition);
      return pos;
    case kSmart: {
      const T e = m_envelopeFilter.processFirstOrder(std::abs(x), c);
      // The input's smoothed level sets the speed, so silence stops the triangle and only the
      // decay below moves the position, towards 0.
      T p = e * m_smartCoefficient * dir + pos;
      if (!(p > T(0))) {
        dir = T(1);
        p = T(0);
      }
      if (p >= T(1)) {
        dir = T(-1);
        p = T(1);
      }
      pos = p * T(kSmartDecay);
      return pos;
    }
    default: {
      const T level = std::abs(x);
      const T e = m_envelopeFilter.processBiquad(level, c);
      // Takes the larger of the raw and the smoothed level, so an attack counts at once and the
      // envelope carries the release. The target has no upper limit: a position that has reached 2
      // needs 2000 samples of slewing before it is back at 1 and the filter moves again.
      pos = slew(pos, m_autoGain * (level > e ? level : e));
      return pos;
    }
  }
}

template <typename T, int P>
void wah<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  const int32_t mode = this->m_state.controlMode;
  if (mode < kBpm || mode > kAuto) return;
  for (int32_t c = 0; c < channels; ++c) {
    T* x = block[c].pData;
    for (int32_t n = 0; n < frames; ++n) {
      const T in = x[n];
      const T p = nextPosition(c, in);
      // Limited before the conversion: AUTO can carry the position far above 1.
      const T h = std::floor(T(kSteps) * p);
      // Position 0.5 picks entry 500; position 1 gives 1000 and is held to 999. A NaN fails both
      // comparisons and picks entry 0.
      const int k = h > T(kSteps - 1) ? kSteps - 1 : (h > T(0) ? static_cast<int>(h) : 0);
      const T y = biquad(m_sweepTable[k], m_mainMemory[c], in);
      T s = T(0);
      // At zero overtone gain the second filter is skipped and its memory stays as it was. The
      // arctangent bounds the overtone to about 1.57 either way before the gain.
      if (m_overtoneGain != T(0)) s = std::atan(T(15) * biquad(m_overtoneTable[k], m_overtoneMemory[c], in));
      x[n] = m_dryGain * in + m_wetGain * (y + m_overtoneGain * s);
    }
  }
}

template <typename T, int P>
void wah<T, P>::paramStored(const qelParamRow& row, float value, int32_t intValue, bool) {
  switch (row.action) {
    // The tables are built from the record, not from the value passed in, so the new corner has to
    // be stored before this hook runs.
    case kSweep: buildSweepTables(); break;
    case kMode: switchMode(intValue); break;
    case kAmount: setAmount(value); break;
    case kOvertones: m_overtoneGain = static_cast<T>(0.1f * qelSafeFloat(value)); break;
    default:
      m_wetGain = static_cast<T>(0.01f * qelSafeFloat(value));
      m_dryGain = T(1) - m_wetGain;
      break;
  }
}

template <typename T, int P>
void wah<T, P>::paramRead(const qelParamRow&, float* value, int32_t*, bool*) {
  const qelWahState& b = this->m_state;
  const float amounts[] = {b.amountBpm, b.amountMidi, b.amountSmart, b.amountAuto};
  // A mode outside the four has no Amount: it reads 0.
  *value = b.controlMode >= kBpm && b.controlMode <= kAuto ? qelSafeFloat(amounts[b.controlMode]) : 0.0f;
}

// The member templates are defined in this source file, so these two instantiations supply the
// code the header declares extern.
template class wah<float, 0>;
template class wah<double, 1>;

const std::span<const qelParamRow> qelWahTraits::kParamRows = kParams;

void wah_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelWahTraits>::registerModel<wah>(cores);
}
