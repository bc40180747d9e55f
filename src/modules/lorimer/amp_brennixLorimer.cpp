/*
 * Connects the Lorimer amplifier's panel controls to its circuit and registers the model. The
 * kParams rows tie each parameter code to a field of the record and to an Action; once a value is
 * stored, paramStored switches on that action and turns it into gains, filter designs or tone
 * stack settings that the per-sample code reads. The constructor fills the record with defaults,
 * and OnPrepare later applies the rows again through the same hook. A qelLorimerLine chooses
 * between the variants of the circuit.
 */
#include "modules/lorimer/amp_brennixLorimer.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "modules/lorimer/qelLorimerDefaults.h"
#include "modules/qelParamTable.h"
#include "modules/stages/qelOutputLevel.h"
#include "modules/stages/qelStageRate.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace {
namespace pc = qelParamCode;

// Carried in each row as row.action and switched on in paramStored; a new enumerator needs a row
// and a case.
enum Action : int32_t { kChannel, kCleanGain, kPreGain, kPostGain, kReverbAmount, kBoost, kBass, kMid, kTreble, kOutput };

constexpr size_t kTone = offsetof(qelLorimerParams, tonestack);
using S = qelLorimerParams;

// The panel shows most of these knobs on a scale of 1 to 12; the codes run 0..10.
constexpr qelParamRow kParams[] = {
    qelSwitchRow(pc::kClean, offsetof(S, cleanOn), kChannel).startsOn(true),
    qelFloatRow(pc::kGain1, offsetof(S, cleanGain), kCleanGain).startsAt(5.0f),
    qelFloatRow(pc::kGain2, offsetof(S, preGain), kPreGain).startsAt(5.0f),
    // The record keeps the reverb amount as its mix / 10.
    qelFloatRow(pc::kReverbAmount, offsetof(S, reverb) + offsetof(qelcFFTConvolverSettings, fMix), kReverbAmount,
                qelParamStore::kPlain, 10.0f)
        .startsAt(0.0f),
    qelSwitchRow(pc::kTypeA, offsetof(S, boostOn), kBoost).startsOn(false),
    qelFloatRow(pc::kAmpBass, kTone + offsetof(qelTonestackSettings, fBass), kBass).startsAt(7.0f),
    qelFloatRow(pc::kAmpMid, kTone + offsetof(qelTonestackSettings, fMid), kMid).startsAt(5.0f),
    qelFloatRow(pc::kAmpTreble, kTone + offsetof(qelTonestackSettings, fTreble), kTreble).startsAt(7.0f),
    qelFloatRow(pc::kPowerOutput, offsetof(S, outputLevel), kOutput).startsAt(0.0f),
    qelFloatRow(pc::kPowerDrive2, offsetof(S, postGain), kPostGain).startsAt(5.0f),
};

constexpr qelLorimerLine kAmpLine = {
    kLorimerAmpUnityDb, true, {"amp_brennixLorimer<float, 0>::OnPrepare", "amp_brennixLorimer<double, 1>::OnPrepare"}};

}  // namespace

template <typename T, int P>
amp_brennixLorimer<T, P>::amp_brennixLorimer(II_miscEngineServices& engine) : amp_brennixLorimer(engine, kAmpLine) {}

// m_line is initialised before writeDefaults runs. A virtual call inside a constructor reaches
// this class's own version, so an override in a derived model is not called from here.
template <typename T, int P>
amp_brennixLorimer<T, P>::amp_brennixLorimer(II_miscEngineServices& engine, const qelLorimerLine& line)
    : Frame(engine), m_line(line) {
  writeDefaults();
}

template <typename T, int P>
void amp_brennixLorimer<T, P>::writeDefaults() {
  qelWriteLorimerDefaults(this->m_state, kLorimerInputLevel, this->paramRows());
}

template <typename T, int P>
int32_t amp_brennixLorimer<T, P>::addTweakPages(II_miscTweakPages* pages) {
  if (pages == nullptr) return 0;
  qelLorimerParams& s = this->m_state;
  addPreampPages(pages);
  // No nextColumn before it: addPreampPages ends with one.
  pages->addTube(&s.tubeV3B, "Driver stage V3B", &m_tubeV3B, 0, 0);
  pages->nextColumn();
  pages->nextColumn();  // the output stage stands apart
  pages->addTube(&s.tubeOutput, "Output stage", &m_tubeOutput, 0, 0);
  pages->nextColumn();
  m_power.addTweakPages(pages, s.powerSupply, s.transformer, &s.nfbAmount, s.signalIO);
  return 1;
}

template <typename T, int P>
void amp_brennixLorimer<T, P>::addPreampPages(II_miscTweakPages* pages) {
  qelLorimerParams& s = this->m_state;
  const char* arrow = "tweak_arrow_right.png";
  const char* gain = "tweak_gain.png";
  pages->addTube(&s.tubeV1A, "Input stage V1A", &m_tubeV1A, 0, 0);
  pages->nextColumn();
  pages->addBitmap(gain, "Clean gain", -1, -1);
  pages->addBitmap(gain, "Pre gain", -1, -1);
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  pages->addTube(&s.tubeV2A, "Stage V2A", &m_tubeV2A, 0, 0);
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  pages->addTube(&s.tubeV2B, "Stage V2B", &m_tubeV2B, 0, 0);
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  pages->addBitmap(gain, "Post gain", -1, -1);
  pages->nextColumn();
  pages->addTube(&s.tubeV1B, "Stage V1B", &m_tubeV1B, 0, 0);
  pages->nextColumn();
  pages->addTonestack(&s.tonestack, "Tonestack", 0, -1, -1);
  pages->nextColumn();
  pages->addTube(&s.tubeV3A, "Stage V3A", &m_tubeV3A, 0, 0);
  pages->nextColumn();
}

// Derives the working values from a control that is already stored. The channel, reverb and boost
// cases read the record rather than value, so the field has to be written before this hook runs.
// The rate is the one OnPrepare designs for, so filters from both places agree.
template <typename T, int P>
void amp_brennixLorimer<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  const qelLorimerParams& s = this->m_state;
  const T fs = static_cast<T>(qelStageRate(this->getSampleRate()));
  const T half = static_cast<T>(0.5);
  const float v = qelSafeFloat(value);
  switch (row.action) {
    // m_reverbSend starts at 0 and is set only here, so the reverb receives nothing until the
    // channel row has been applied.
    case kChannel:
      m_bClean = qelIsOn(s.cleanOn);
      // The preamp keeps the send in single precision, as it does its other constants.
      m_reverbSend = m_line.powerSection ? static_cast<T>(0.0425) : static_cast<T>(0.0425f);
      break;
    case kCleanGain: {
      // The volume pot's lower leg, 370 kOhm across it, against 680 kOhm and its upper leg.
      const T u = qelPotTaper(static_cast<T>(0.3), static_cast<T>(this->knobPosition(v, row.code)));
      m_cleanVolume = u;
      // With u at 0.5 the leg is 125 kOhm, about 93.4 kOhm with the load across it; the ratio is
      // 93.4 / (93.4 + 680 + 125), about 0.104, and the shelf sits at 710 Hz. At u = 0 the leg
      // becomes 1 Ohm, which keeps the reciprocal and the logarithm finite.
      T lower = T(250000) * u;
      lower = lower > T(0) ? T(1) / (T(1) / lower + static_cast<T>(2.7027027e-6f)) : T(1);
      const T ratio = lower / (lower + T(680000) + T(250000) * (T(1) - u));
      const T dB = ratio > T(0) ? static_cast<T>(QEL_DB_FACTOR) * std::log(ratio)
                                : static_cast<T>(std::numeric_limits<float>::lowest());
      m_cleanVolumeShelf.setLowShelfCentred(fs, T(450) + T(520) * u, dB, half);
      m_cleanVolumeShelf.setGainDB(static_cast<T>(1.2));
      break;
    }
    case kPreGain: {
      // A 1 MOhm pot with 2.2 MOhm across its lower leg; its source resistance and
      // 470 pF make the low-pass.
      const T e = qelPotTaper(static_cast<T>(0.05), static_cast<T>(this->knobPosition(v, row.code)));
      // With e at 0.5 both legs are 500 kOhm; the load brings the lower one to about 407 kOhm, so
      // the ratio is about 0.449, the source about 224 kOhm and the corner about 1508 Hz.
      const T upper = T(1000000) * (T(1) - e);
      T lower = T(1000000) - upper;
      lower = lower > T(0) ? T(1) / (T(1) / lower + static_cast<T>(4.5454544e-7f)) : T(1);
      m_preGainRatio = lower / (upper + lower);
      // At e = 1 the upper leg is 0, and the fixed 1 Ohm avoids dividing by it.
      const T source = upper > T(0) && lower > T(0) ? T(1) / (T(1) / upper + T(1) / lower) : T(1);
      const T corner = T(1) / (std::fmax(source, static_cast<T>(1e-12)) * static_cast<T>(6.283185) *
                               static_cast<T>(4.7e-10));
      m_preGainLowpass.setLowpass(fs, corner, half);
      m_preGainHighpass.setHighpass(fs, T(190), half);
      m_preGainHighpass.setGainDB(static_cast<T>(-7.6));
      break;
    }
    case kPostGain:
      m_postGainLevel = qelPotTaper(static_cast<T>(0.3), static_cast<T>(this->knobPosition(v, row.code)));
      break;
    case kReverbAmount:
      m_reverb.setAmount(s.reverb.fMix);
      break;
    case kBoost:
      m_tonestack.m_bVariant = qelIsOn(s.boostOn);
      m_tonestack.compute();
      break;
    case kBass: m_tonestack.setControl1(v); break;
    case kMid: m_tonestack.setControl2(v); break;
    case kTreble: m_tonestack.setControl3(v); break;
    case kOutput:
      m_outputGain = qelOutputLevelFactor<T>(value, this->heldRows().rangeOf(row.code), m_line.unityLevelDb);
      break;
  }
}

const std::span<const qelHeldRecord> qelLorimerAmpTraits::kHeldRecords = kQelLorimerStageRecords;
// The span only points at kParams, which has static storage and so outlives the models.
const std::span<const qelParamRow> qelLorimerAmpTraits::kParamRows = kParams;

void amp_brennixLorimer_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelLorimerAmpTraits>::registerModel<amp_brennixLorimer>(cores);
}

// OnPrepare, designFilters and processBlock are defined and instantiated in the Prepare and
// Process sources, so another sample type needs lines there and in the header too.
template class amp_brennixLorimer<float, 0>;
template class amp_brennixLorimer<double, 1>;
