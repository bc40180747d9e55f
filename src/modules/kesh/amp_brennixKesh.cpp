#include "modules/kesh/amp_brennixKesh.h"

#include "dsp/tonestack/qelInterpolateBreakpoints.h"
#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "modules/kesh/qelKeshDefaults.h"
#include "modules/qelParamTable.h"
#include "modules/stages/qelModelRecordWriters.h"
#include "modules/stages/qelOutputLevel.h"
#include "modules/stages/qelStageRate.h"
#include "modules/stages/qelTweakLayout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

namespace pc = qelParamCode;

constexpr int32_t at(size_t offset) { return static_cast<int32_t>(offset); }

// What a change of the model's own codes recomputes; the channel codes are the
// selector's (kThreeChannelRows) and recompute the channel's controls.
enum Action : int32_t { kDrive = kThreeChannelActions, kOutputGain, kNoiseControl, kPresence, kResonance, kFat };

constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kPowerDrive, offsetof(qelKeshParams, powerAmpDrive), kDrive),
    qelFloatRow(pc::kOutputLevel, offsetof(qelKeshParams, outputLevel), kOutputGain),
    qelFloatRow(pc::kPowerOutput, offsetof(qelKeshParams, outputLevel), kOutputGain),
    qelFloatRow(pc::kNoiseControl, offsetof(qelKeshParams, noiseGate) + offsetof(qelDiodeGateSettings, noiseControl),
        kNoiseControl),
    qelFloatRow(pc::kAmpPresence, offsetof(qelKeshParams, presence), kPresence),
    qelFloatRow(pc::kAmpResonance, offsetof(qelKeshParams, resonance), kResonance),
    // One word per drive channel: the selected one's is set and read.
    {pc::kKeshFat, true, {at(offsetof(qelKeshParams, ultraFat)), at(offsetof(qelKeshParams, crunchFat))}, 1.0f, kFat,
     qelParamStore::kByModel},
};

const qelParamRow* findParam(int32_t code) {
  const qelParamRow* r = qelThreeChannels::findRow(code);
  return r != nullptr ? r : qelFindParam(kParams, code);
}

constexpr qelThreeChannelLayout kChannelLayout = {
    {at(offsetof(qelKeshParams, cleanOn)), at(offsetof(qelKeshParams, crunchOn)), at(offsetof(qelKeshParams, ultraOn))},
    {at(offsetof(qelKeshParams, tonestackClean)), at(offsetof(qelKeshParams, tonestackCrunch)),
     at(offsetof(qelKeshParams, tonestackUltra))},
    {at(offsetof(qelKeshParams, cleanGain)), at(offsetof(qelKeshParams, crunchGain)),
     at(offsetof(qelKeshParams, ultraGain))},
    {-1, at(offsetof(qelKeshParams, crunchVolume)), at(offsetof(qelKeshParams, ultraVolume))},
};

constexpr const char* kTonestackLabels[kAmpChannels] = {"Tonestack Clean", "Tonestack Crunch", "Tonestack Ultra"};

using R = qelTweakRow;
constexpr qelTweakLayoutRow kTweakLayout[] = {
    {R::Tube, kTubeV1A},
    {R::Next}, {R::Tonestack, kAmpClean}, {R::Gain, 0, "Crunch & Ultra Gain"},
    {R::Next}, {R::Gain, 0, "Clean Gain"}, {R::Arrow},
    {R::Next}, {R::Tube, kTubeV1B},
    {R::Next}, {R::Arrow}, {R::Tube, kTubeV2A},
    {R::Next}, {R::Arrow}, {R::Arrow},
    {R::Next}, {R::Arrow}, {R::Tube, kTubeV2B},
    {R::Next}, {R::Arrow}, {R::Tonestack, kAmpDrive},
    {R::Next}, {R::Arrow}, {R::Tonestack, kAmpCrunch},
    {R::Next}, {R::Arrow}, {R::Gain, 0, "Ultra & Crunch Volume"},
    {R::Next}, {R::Arrow}, {R::Tube, kTubeV3A},
    {R::Next}, {R::Merge, 0, "Channel merge"},
    {R::Next}, {R::Tube, kTubeV3B},
    {R::Next}, {R::Gain, 0, "Master Volume"},
    {R::Next}, {R::Tube, kTubeLtpPositive}, {R::Tube, kTubeLtpNegative},
    {R::Next}, {R::Tube, kTubeOutput},
    {R::Next}, {R::Standard},
};

// The resonance shelf's gain (dB) over the pot's taper.
constexpr qelBreakpoint kResonanceGain[] = {{1.0f, -17.0f}, {0.5f, -12.0f}, {0.25f, -6.5f}, {0.0f, 0.0f}};

double taper(double base, float knob) { return qelPotTaper(base, static_cast<double>(qelKnobPosition(knob))); }

}  // namespace

template <typename T, int P, typename Line>
amp_brennixKesh<T, P, Line>::amp_brennixKesh(II_miscEngineServices& engine) : Frame(engine), m_channels(kChannelLayout) {
  // The frame built the record all zero; the stages wait for the first prepare.
  writeDefaults();
}

template <typename T, int P, typename Line>
void amp_brennixKesh<T, P, Line>::writeDefaults() {
  qelWriteKeshDefaults(this->m_state, Line::kOutputBias);
}

template <typename T, int P, typename Line>
int32_t amp_brennixKesh<T, P, Line>::addTweakPages(II_miscTweakPages* pages) {
  if (pages == nullptr) return 0;
  qelKeshParams& s = this->m_state;
  II_qelcTube* const stages[kThreeChannelTubes] = {m_tubes[0], m_tubes[1], m_tubes[2], m_tubes[3], m_tubes[4],
                                                   m_tubes[5], m_tubes[6], m_tubes[7], m_tubes[8]};
  qelTonestackSettings* const stacks[kAmpChannels] = {&s.tonestackClean, &s.tonestackCrunch, &s.tonestackUltra};
  qelAddTweakLayout(*pages, kTweakLayout,
                    {s.tubes, stages, kThreeChannelTubeLabels, stacks, kTonestackLabels, &s.powerSupply,
                     &m_powerSupply, &s.transformer, &s.nfbAmount, &s.signalIO, &m_signalIO});
  return 1;
}

template <typename T, int P, typename Line>
void amp_brennixKesh<T, P, Line>::setResonance(float value) {
  // A 1 MOhm pot in parallel with 39 kOhm before 6.8 nF.
  const double m = taper(0.05, value);
  const double r = 1000000.0 * m > 0.0 ? 1.0 / (1.0 / (1000000.0 * m) + 2.5641026e-5) : 1.0;
  const double f = 0.1 * 0.7 / (std::max(r, 1e-12) * 6.283185 * 6.8e-9);
  m_resonanceFilter.setFrequency(static_cast<T>(f));
  m_resonanceFilter.setGain(static_cast<T>(qelInterpolateBreakpoints(kResonanceGain, static_cast<float>(m))));
}

template <typename T, int P, typename Line>
int32_t amp_brennixKesh<T, P, Line>::OnSetValue(int32_t code, float value, int32_t, bool boolValue) {
  const qelParamRow* r = findParam(code);
  if (r == nullptr) return 0;
  qelKeshParams& s = this->m_state;
  if (r->action < kThreeChannelActions) {
    m_channels.set(&s, *r, value, boolValue);
    applyControls();
    return 1;
  }
  qelStoreParam(&s, *r, 0, value, boolValue);
  switch (r->action) {
    case kDrive:
      m_powerDrive = static_cast<T>(taper(0.3, value));
      break;
    case kOutputGain:
      m_outputGain = static_cast<T>(qelOutputLevelGain(value, 55.0f));
      break;
    case kNoiseControl:
      m_noiseGate.setNoiseControl(qelSafeFloat(value));
      break;
    case kPresence:
      m_presenceSplit.setPosition(static_cast<T>(1.0 - taper(0.1, 10.0f - qelSafeFloat(value))));
      break;
    case kResonance:
      setResonance(value);
      break;
    case kFat:
      if (qelIsOn(s.ultraOn)) qelSetOn(s.ultraFat, boolValue);
      if (qelIsOn(s.crunchOn)) qelSetOn(s.crunchFat, boolValue);
      applyControls();
      break;
  }
  return 1;
}

template <typename T, int P, typename Line>
int32_t amp_brennixKesh<T, P, Line>::OnGetValue(int32_t code, float* value, int32_t*, bool* boolValue) {
  const qelParamRow* r = findParam(code);
  if (r == nullptr) return 0;
  const qelKeshParams& s = this->m_state;
  if (r->action < kThreeChannelActions) {
    m_channels.get(&s, *r, value, boolValue);
  } else if (r->action == kFat) {
    *boolValue = qelIsOn(qelIsOn(s.ultraOn) ? s.ultraFat : s.crunchFat);
  } else {
    qelReadParam(&s, *r, 0, value, boolValue);
  }
  return 1;
}

template <typename T, int P, typename Line>
void amp_brennixKesh<T, P, Line>::applyControls() {
  const qelKeshParams& s = this->m_state;
  if (m_channels.active(kAmpClean)) {
    qelLoadTonestackControls(m_tonestacks[kAmpClean], s.tonestackClean);
    m_cleanGainSplit.setPosition(static_cast<T>(taper(0.2, s.cleanGain)));
    return;
  }
  const bool ultra = qelIsOn(s.ultraOn);
  m_interstage[8].setFrequency(qelIsOn(ultra ? s.ultraFat : s.crunchFat) ? T(714) : T(1480));
  // The gain pot (1 MOhm ultra, 50 kOhm crunch) into 220 kOhm, with 270 pF across.
  double r1;
  if (ultra) {
    r1 = 1000000.0 * taper(0.05, s.ultraGain);
    m_secondGain = static_cast<T>(taper(0.2, s.ultraVolume));
    qelLoadTonestackControls(m_tonestacks[kAmpDrive], s.tonestackUltra);
  } else {
    r1 = 50000.0 * taper(0.2, s.crunchGain);
    m_secondGain = static_cast<T>(taper(0.2, s.crunchVolume));
    qelLoadTonestackControls(m_tonestacks[kAmpCrunch], s.tonestackCrunch);
  }
  const double ratio = r1 / (r1 + 220000.0);
  const double r = r1 > 0.0 ? 1.0 / (1.0 / r1 + 4.54545443e-6) : 1.0;
  const double corner = 1.0 / (std::max(r, 1e-12) * 1.69645997e-9);
  m_interstage[9].setLowpass(static_cast<T>(qelStageRate(this->getSampleRate())), static_cast<T>(corner), T(0.5));
  m_interstage[9].setOutputGain(static_cast<T>(ratio));
}

void amp_brennixKesh_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelKeshAmpTraits>::registerModel<qelKeshAmplifier>(cores);
}

#define QEL_KESH_MODEL_CLASS(T, P, L) template class amp_brennixKesh<T, P, L>
QEL_KESH_INSTANTIATE(QEL_KESH_MODEL_CLASS);
