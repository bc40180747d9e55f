/*
 * Turns stored knob and switch values into stage settings, and describes the model's parameters,
 * channel layout and tweak page as tables. A changed parameter arrives in paramStored, which
 * either sets one stage directly or, for the channel and fat codes, updates the record and has
 * applyControls recompute what depends on the selected channel. paramRead answers for the codes
 * the model keeps itself. The audio path works with the computed values, so writing a knob into
 * the record is not enough: the matching hook has to run as well.
 */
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

// What a change of the model's own codes recomputes; the channel codes are the
// selector's (kThreeChannelRows) and recompute the channel's controls.
enum Action : int32_t { kDrive = kThreeChannelActions, kOutputGain, kNoiseControl, kPresence, kResonance, kFat };

using S = qelKeshParams;

// The model's own rows, then the selector's codes; the fat switch and the selector's
// codes are kept by the model's own rule. The ultra channel is selected by the defaults.
constexpr qelParamRow kOwnRows[] = {
    qelFloatRow(pc::kPowerDrive, offsetof(S, powerAmpDrive), kDrive).startsAt(10.0f),
    qelFloatRow(pc::kOutputLevel, offsetof(S, outputLevel), kOutputGain).startsAt(0.0f).alsoAnswers(pc::kPowerOutput),
    qelFloatRow(pc::kNoiseControl, offsetof(S, noiseGate) + offsetof(qelDiodeGateSettings, noiseControl), kNoiseControl)
        .startsAt(3.0f),
    qelFloatRow(pc::kAmpPresence, offsetof(S, presence), kPresence).startsAt(5.0f),
    qelFloatRow(pc::kAmpResonance, offsetof(S, resonance), kResonance).startsAt(10.0f),
    // One word per drive channel: the selected one's is set and read.
    qelParamRow{pc::kKeshFat, true, {qelParamAt(offsetof(S, ultraFat)), qelParamAt(offsetof(S, crunchFat))}, 1.0f,
                kFat, qelParamStore::kByModel}
        .startsOn(true),
};
// kAmpDrive is the index of the ultra channel, the same one that qelWriteKeshDefaults switches on.
constexpr auto kParams = qelThreeChannelTable(kOwnRows, {kAmpDrive, 10.0f, 6.0f, 10.0f, 5.0f, 5.0f});

// Four groups, each in the order clean, crunch, ultra: on switches, tone stacks, gains, volumes.
// The -1 says that the clean channel has no volume word in the record.
constexpr qelThreeChannelLayout kChannelLayout = {
    {qelParamAt(offsetof(qelKeshParams, cleanOn)), qelParamAt(offsetof(qelKeshParams, crunchOn)), qelParamAt(offsetof(qelKeshParams, ultraOn))},
    {qelParamAt(offsetof(qelKeshParams, tonestackClean)), qelParamAt(offsetof(qelKeshParams, tonestackCrunch)),
     qelParamAt(offsetof(qelKeshParams, tonestackUltra))},
    {qelParamAt(offsetof(qelKeshParams, cleanGain)), qelParamAt(offsetof(qelKeshParams, crunchGain)),
     qelParamAt(offsetof(qelKeshParams, ultraGain))},
    {-1, qelParamAt(offsetof(qelKeshParams, crunchVolume)), qelParamAt(offsetof(qelKeshParams, ultraVolume))},
};

// The order must match the stacks array in addTweakPages.
constexpr const char* kTonestackLabels[kAmpChannels] = {"Tonestack Clean", "Tonestack Crunch", "Tonestack Ultra"};

using R = qelTweakRow;
// The index in a Tube or Tonestack row refers to the arrays that addTweakPages passes along, so
// table and arrays have to keep the same order.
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

// A pot of base's taper at a position 0..1 (the frame's knobPosition).
double taper(double base, float position) { return qelPotTaper(base, static_cast<double>(position)); }

}  // namespace

// A virtual call inside a constructor does not reach overrides of classes still to be built, so
// this class's writeDefaults runs here even when a derived model is being created.
template <typename T, int P, typename Line>
amp_brennixKesh<T, P, Line>::amp_brennixKesh(II_miscEngineServices& engine) : Frame(engine), m_channels(kChannelLayout) {
  // The frame built the record all zero; the stages wait for the first prepare.
  writeDefaults();
}

template <typename T, int P, typename Line>
void amp_brennixKesh<T, P, Line>::writeDefaults() {
  // Both steps are needed: this call does not set powerAmpDrive, outputLevel, presence or
  // resonance, whose starting values stand in kOwnRows.
  qelWriteKeshDefaults(this->m_state, Line::kOutputBias);
  this->writeRowDefaults();
}

// Returns 0 without pages and 1 once the layout is added. What is handed over are pointers to the
// live record and stages, not copies.
template <typename T, int P, typename Line>
int32_t amp_brennixKesh<T, P, Line>::addTweakPages(II_miscTweakPages* pages) {
  if (pages == nullptr) return 0;
  qelKeshParams& s = this->m_state;
  // An array of pointers to the concrete tubes does not convert to an array of interface pointers,
  // so the nine are converted one by one.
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
  const double m = taper(0.05, this->knobPosition(value, pc::kAmpResonance));
  // With m at 0 the reciprocal would divide by zero, so 1 Ohm stands in. At full travel, m = 1,
  // the parallel value is about 37.5 kOhm.
  const double r = 1000000.0 * m > 0.0 ? 1.0 / (1.0 / (1000000.0 * m) + 2.5641026e-5) : 1.0;
  // For those 37.5 kOhm the corner comes to about 44 Hz, and the table below gives a gain of -17
  // dB.
  const double f = 0.1 * 0.7 / (std::max(r, 1e-12) * 6.283185 * 6.8e-9);
  m_resonanceFilter.setFrequency(static_cast<T>(f));
  m_resonanceFilter.setGain(static_cast<T>(qelInterpolateBreakpoints(kResonanceGain, static_cast<float>(m))));
}

// Runs when a value is set and again from OnPrepare, which reapplies stored codes through this
// hook. Each case must therefore work from the value alone and give the same result when repeated.
template <typename T, int P, typename Line>
void amp_brennixKesh<T, P, Line>::paramStored(const qelParamRow& row, float value, int32_t, bool on) {
  switch (row.action) {
    case kDrive:
      m_powerDrive = static_cast<T>(taper(0.3, this->knobPosition(value, row.code)));
      break;
    case kOutputGain:
      m_outputGain = static_cast<T>(qelOutputLevelGain(value, this->heldRows().rangeOf(row.code), 55.0f));
      break;
    case kNoiseControl:
      m_noiseGate.setNoiseControl(qelSafeFloat(value));
      break;
    case kPresence: {
      // The presence pot is wired the other way round.
      const float reversed = this->heldRows().reversedPosition(value, row.code);
      // The knob is reversed before the taper and the result again after it, so the split still
      // moves with the knob but along the mirrored curve.
      m_presenceSplit.setPosition(static_cast<T>(1.0 - taper(0.1, reversed)));
      break;
    }
    case kResonance:
      setResonance(value);
      break;
    default: {
      // The fat switch and the selector's codes: kept by the model's own rule.
      qelKeshParams& s = this->m_state;
      // The model's own actions are numbered from kThreeChannelActions up, so a smaller one
      // belongs to the channel selector. What remains for the other branch is kFat.
      if (row.action < kThreeChannelActions) {
        m_channels.set(&s, row, value, on);
      } else {
        // The switch goes to the drive channel that is on; with clean selected neither word
        // changes.
        if (qelIsOn(s.ultraOn)) qelSetOn(s.ultraFat, on);
        if (qelIsOn(s.crunchOn)) qelSetOn(s.crunchFat, on);
      }
      // Gain, volume, tone stack and fat corner all depend on the selected channel, so a channel
      // change needs the whole set recomputed.
      applyControls();
      break;
    }
  }
}

template <typename T, int P, typename Line>
void amp_brennixKesh<T, P, Line>::paramRead(const qelParamRow& row, float* value, int32_t*, bool* on) {
  const qelKeshParams& s = this->m_state;
  // Same split as in paramStored. The fat code reads the ultra word while ultra is on and the
  // crunch word otherwise.
  if (row.action < kThreeChannelActions)
    m_channels.get(&s, row, value, on);
  else
    *on = qelIsOn(qelIsOn(s.ultraOn) ? s.ultraFat : s.crunchFat);
}

template <typename T, int P, typename Line>
void amp_brennixKesh<T, P, Line>::applyControls() {
  const qelKeshParams& s = this->m_state;
  // Clean leaves early: interstage filters 8 and 9 and m_secondGain keep their last values, which
  // the clean path does not use. Selecting a drive channel later brings them up to date through
  // this same method.
  if (m_channels.active(kAmpClean)) {
    qelLoadTonestackControls(m_tonestacks[kAmpClean], s.tonestackClean);
    m_cleanGainSplit.setPosition(static_cast<T>(taper(0.2, this->knobPosition(s.cleanGain, pc::kGain1))));
    return;
  }
  const bool ultra = qelIsOn(s.ultraOn);
  // Filter 8 is a highpass in front of V1B, so the lower corner of the fat setting lets more low
  // end through.
  m_interstage[8].setFrequency(qelIsOn(ultra ? s.ultraFat : s.crunchFat) ? T(714) : T(1480));
  // The gain pot (1 MOhm ultra, 50 kOhm crunch) into 220 kOhm, with 270 pF across.
  double r1;
  if (ultra) {
    // Ultra and crunch differ in pot value and in the taper of the gain. The volume goes into
    // m_secondGain, which drivePath applies in front of V3A.
    r1 = 1000000.0 * taper(0.05, this->knobPosition(s.ultraGain, pc::kGain1));
    m_secondGain = static_cast<T>(taper(0.2, this->knobPosition(s.ultraVolume, pc::kGain2)));
    qelLoadTonestackControls(m_tonestacks[kAmpDrive], s.tonestackUltra);
  } else {
    r1 = 50000.0 * taper(0.2, this->knobPosition(s.crunchGain, pc::kGain1));
    m_secondGain = static_cast<T>(taper(0.2, this->knobPosition(s.crunchVolume, pc::kGain2)));
    qelLoadTonestackControls(m_tonestacks[kAmpCrunch], s.tonestackCrunch);
  }
  // The divider's level. A fully open ultra pot gives 1000000 / 1220000, about 0.82, and a fully
  // open crunch pot 50000 / 270000, about 0.19.
  const double ratio = r1 / (r1 + 220000.0);
  // Pot and 220 kOhm in parallel, about 180 kOhm for the open ultra pot. A closed pot would divide
  // by zero, so 1 Ohm keeps the corner finite while the ratio of 0 sets the output gain to 0.
  const double r = r1 > 0.0 ? 1.0 / (1.0 / r1 + 4.54545443e-6) : 1.0;
  // The constant is 2 pi times 270 pF. The open ultra pot gives a corner near 3.3 kHz, the open
  // crunch pot one near 14.5 kHz.
  const double corner = 1.0 / (std::max(r, 1e-12) * 1.69645997e-9);
  m_interstage[9].setLowpass(static_cast<T>(qelStageRate(this->getSampleRate())), static_cast<T>(corner), T(0.5));
  m_interstage[9].setOutputGain(static_cast<T>(ratio));
}

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelTubeRecordAt(offsetof(qelKeshParams, tubes), kThreeChannelTubes, sizeof(qelTubeStageParams)),
    qelSignalIOFilterRecordsAt(offsetof(qelKeshParams, signalIO)),
};
// The arrays behind both spans are constexpr with static storage, so the spans stay valid for the
// whole run.
const std::span<const qelHeldRecord> qelKeshAmpTraits::kHeldRecords = kStageRecords;
const std::span<const qelParamRow> qelKeshAmpTraits::kParamRows = kParams;

void amp_brennixKesh_register(std::vector<MODULE_CORE_INFO>& cores) {
  // The alias is passed because it takes T and P alone, while the class itself has Line as a third
  // parameter.
  qelcModelFrame<float, 0, qelKeshAmpTraits>::registerModel<qelKeshAmplifier>(cores);
}

#define QEL_KESH_MODEL_CLASS(T, P, L) template class amp_brennixKesh<T, P, L>
// Emits the members defined above for the listed combinations; OnPrepare and the signal path are
// instantiated beside their own definitions.
QEL_KESH_INSTANTIATE(QEL_KESH_MODEL_CLASS);
