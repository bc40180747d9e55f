/*
 * Holds the amplifier's parameter rows, channel layout, voicing filters and tweak page, and turns
 * parameter changes into the gains and filters the audio path uses. A change arrives in
 * paramStored: power drive and output level each set one gain, while a channel code is first
 * written to the record by m_channels and then picked up by applyControls. applyControls works
 * from the record alone, so it can be called at any time after a change, and OnPrepare ends with
 * it.
 */
#include "modules/oberlin/amp_brennixOberlin.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "modules/oberlin/qelOberlinDefaults.h"
#include "modules/qelParamTable.h"
#include "modules/stages/qelFilterDesign.h"
#include "modules/stages/qelModelRecordWriters.h"
#include "modules/stages/qelOutputLevel.h"
#include "modules/stages/qelStageRate.h"
#include "modules/stages/qelTweakLayout.h"

#include <cstddef>

namespace {

namespace pc = qelParamCode;

// What a change of the model's own codes recomputes; the channel codes are the
// selector's (kThreeChannelRows) and recompute the channel's controls.
enum Action : int32_t { kDrive = kThreeChannelActions, kOutputGain };

using S = qelOberlinParams;

// The model's own rows, then the selector's codes, which the model keeps by its own
// rule. The crunch channel is selected by the defaults.
constexpr qelParamRow kOwnRows[] = {
    qelFloatRow(pc::kPowerDrive, offsetof(S, powerAmpDrive), kDrive).startsAt(5.0f),
    qelFloatRow(pc::kOutputLevel, offsetof(S, outputLevel), kOutputGain).startsAt(0.0f).alsoAnswers(pc::kPowerOutput),
};
// The model's own actions are numbered from kThreeChannelActions upward, which keeps them apart
// from the selector's, so paramStored can leave the latter to its default branch.
constexpr auto kParams = qelThreeChannelTable(kOwnRows, {kAmpCrunch, 5.0f, 5.0f, 5.0f, 5.0f, 9.0f});

// Each group runs clean, crunch, lead: the on flags, the tone stacks, the gains, then the volumes.
// The -1 marks the clean channel, which has no volume field.
constexpr qelThreeChannelLayout kChannelLayout = {
    {qelParamAt(offsetof(qelOberlinParams, cleanOn)), qelParamAt(offsetof(qelOberlinParams, crunchOn)),
     qelParamAt(offsetof(qelOberlinParams, leadOn))},
    {qelParamAt(offsetof(qelOberlinParams, tonestackClean)), qelParamAt(offsetof(qelOberlinParams, tonestackCrunch)),
     qelParamAt(offsetof(qelOberlinParams, tonestackLead))},
    {qelParamAt(offsetof(qelOberlinParams, cleanGain)), qelParamAt(offsetof(qelOberlinParams, crunchGain)),
     qelParamAt(offsetof(qelOberlinParams, leadGain))},
    {-1, qelParamAt(offsetof(qelOberlinParams, crunchVolume)), qelParamAt(offsetof(qelOberlinParams, leadVolume))},
};

// The channel voicing of the crunch and lead path (interstage filters 10 to 12).
constexpr qelFilterDesign kLeadVoicing[] = {
    {10, qelFilterShape::LowShelf, 500, -3, -2.7f},
    {11, qelFilterShape::LowShelf, 150, -2, 0},
    {12, qelFilterShape::Highpass, 25, 0, 0},
};
// Fills the same slots as kLeadVoicing. Both sets must cover 10, 11 and 12, or a slot would keep
// the other channel's filter after a switch.
constexpr qelFilterDesign kCrunchVoicing[] = {
    {10, qelFilterShape::Highpass, 380, 0, -0.75f},
    {11, qelFilterShape::HighShelf, 1000, -1.4f, 0},
    {12, qelFilterShape::HighShelf, 370, -0.7f, 0},
};

// Same order as the stacks array in addTweakPages.
constexpr const char* kTonestackLabels[kAmpChannels] = {"Tonestack Clean", "Tonestack Crunch", "Tonestack Lead"};

using R = qelTweakRow;
// Rows name tubes and tone stacks by index; addTweakPages supplies the objects in matching arrays.
// V1B comes first because it is the first triode in the signal path, ahead of V1A.
constexpr qelTweakLayoutRow kTweakLayout[] = {
    {R::Tube, kTubeV1B},
    {R::Next}, {R::Tonestack, kAmpClean}, {R::Arrow},
    {R::Next}, {R::Gain, 0, "Clean Gain"}, {R::Gain, 0, "Crunch & Lead Gain"},
    {R::Next}, {R::Tube, kTubeV1A},
    {R::Next}, {R::Arrow}, {R::Tube, kTubeV2B},
    {R::Next}, {R::Arrow}, {R::Arrow},
    {R::Next}, {R::Arrow}, {R::Tube, kTubeV2A},
    {R::Next}, {R::Arrow}, {R::Tonestack, kAmpDrive},
    {R::Next}, {R::Arrow}, {R::Tonestack, kAmpCrunch},
    {R::Next}, {R::Arrow}, {R::Gain, 0, "Lead & Crunch Volume"},
    {R::Next}, {R::Arrow}, {R::Tube, kTubeV3B},
    {R::Next}, {R::Merge, 0, "Channel merge"},
    {R::Next}, {R::Arrow}, {R::Tube, kTubeV3A},
    {R::Next}, {R::Gain, 0, "Master Volume"},
    {R::Next}, {R::Tube, kTubeLtpPositive}, {R::Tube, kTubeLtpNegative},
    {R::Next}, {R::Tube, kTubeOutput},
    {R::Next}, {R::Standard},
};

}  // namespace

template <typename T, int P>
amp_brennixOberlin<T, P>::amp_brennixOberlin(II_miscEngineServices& engine)
    : Frame(engine), m_channels(kChannelLayout) {
  // The frame built the record all zero; the stages wait for the first prepare.
  writeDefaults();
}

template <typename T, int P>
void amp_brennixOberlin<T, P>::writeDefaults() {
  // The general defaults go in before the rows' starting values, so a row has the last word on a
  // field both of them write.
  qelWriteOberlinDefaults(this->m_state);
  this->writeRowDefaults();
}

template <typename T, int P>
int32_t amp_brennixOberlin<T, P>::addTweakPages(II_miscTweakPages* pages) {
  // Without a page collection nothing is added and the result is 0; otherwise it is 1.
  if (pages == nullptr) return 0;
  qelOberlinParams& s = this->m_state;
  // Base pointers let the double-precision V1B share a list with the other tubes. The order has to
  // match s.tubes and kThreeChannelTubeLabels, and OnPrepare builds the same list to pair stages
  // with their records.
  II_qelcTube* const stages[kThreeChannelTubes] = {&m_tubeV1A, &m_tubeV1B, &m_tubeV2A,
                                                   &m_tubeV2B, &m_tubeV3A, &m_tubeV3B,
                                                   &m_tubeLtpPositive, &m_tubeLtpNegative, &m_tubeOutput};
  qelTonestackSettings* const stacks[kAmpChannels] = {&s.tonestackClean, &s.tonestackCrunch, &s.tonestackLead};
  qelAddTweakLayout(*pages, kTweakLayout,
                    {s.tubes, stages, kThreeChannelTubeLabels, stacks, kTonestackLabels, &s.powerSupply,
                     &m_powerSupply, &s.transformer, &s.nfbAmount, &s.signalIO, &m_signalIO});
  return 1;
}

template <typename T, int P>
void amp_brennixOberlin<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool on) {
  switch (row.action) {
    case kDrive:
      // The 0..10 knob becomes a factor, so the default 5 gives 0.5.
      m_powerDrive = static_cast<T>(qelSafeFloat(value) / 10.0f);
      break;
    case kOutputGain:
      m_outputGain = static_cast<T>(qelOutputLevelGain(value, this->heldRows().rangeOf(row.code), 32.0f));
      break;
    default:  // the selector's codes
      // Has to come before applyControls, which reads the channel flags and knobs back from the
      // record.
      m_channels.set(&this->m_state, row, value, on);
      applyControls();
      break;
  }
}

template <typename T, int P>
void amp_brennixOberlin<T, P>::paramRead(const qelParamRow& row, float* value, int32_t*, bool* on) {
  // The selector finds the field through the same layout that set() writes by.
  m_channels.get(&this->m_state, row, value, on);
}

template <typename T, int P>
void amp_brennixOberlin<T, P>::applyControls() {
  const qelOberlinParams& s = this->m_state;
  // The clean channel is tested first and returns early, leaving m_preGain, m_volumeGain and
  // filters 10 to 12 as the last crunch or lead setting left them. That holds because selecting
  // either of those channels comes through here again and recomputes them all.
  if (m_channels.active(kAmpClean)) {
    qelLoadTonestackControls(m_tonestacks[kAmpClean], s.tonestackClean);
    const float clean = this->knobPosition(s.cleanGain, pc::kGain1);
    // The clean gain acts through the split network, not through m_preGain.
    m_cleanGainSplit.setPosition(qelPotTaper(static_cast<T>(0.2), static_cast<T>(clean)));
    return;
  }
  // The same stage rate OnPrepare uses, so the voicing filters match the fixed ones around them.
  const T fs = static_cast<T>(qelStageRate(this->getSampleRate()));
  // Lead is tested before crunch, and crunch has no test of its own: it is what remains when
  // neither clean nor lead is on.
  if (qelIsOn(s.leadOn)) {
    m_preGain = qelPotTaper(static_cast<T>(0.3), static_cast<T>(this->knobPosition(s.leadGain, pc::kGain1)));
    qelDesignFilters(m_interstage, fs, kLeadVoicing);
    qelLoadTonestackControls(m_tonestacks[kAmpDrive], s.tonestackLead);
    m_volumeGain = qelPotTaper(static_cast<T>(0.3), static_cast<T>(this->knobPosition(s.leadVolume, pc::kGain2)));
    return;
  }
  // Crunch uses a taper constant of 0.15 for gain and volume where lead uses 0.3, so the same knob
  // position gives the two channels different gains.
  m_preGain = qelPotTaper(static_cast<T>(0.15), static_cast<T>(this->knobPosition(s.crunchGain, pc::kGain1)));
  qelDesignFilters(m_interstage, fs, kCrunchVoicing);
  qelLoadTonestackControls(m_tonestacks[kAmpCrunch], s.tonestackCrunch);
  m_volumeGain = qelPotTaper(static_cast<T>(0.15), static_cast<T>(this->knobPosition(s.crunchVolume, pc::kGain2)));
}

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelTubeRecordAt(offsetof(qelOberlinParams, tubes), kThreeChannelTubes, sizeof(qelTubeStageParams)),
    qelSignalIOFilterRecordsAt(offsetof(qelOberlinParams, signalIO)),
};
// The header only declares these two spans. They view constexpr arrays with static storage, so the
// rows and records stay valid for the whole run of the program.
const std::span<const qelHeldRecord> qelOberlinTraits::kHeldRecords = kStageRecords;
const std::span<const qelParamRow> qelOberlinTraits::kParamRows = kParams;

void amp_brennixOberlin_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelOberlinTraits>::registerModel<amp_brennixOberlin>(cores);
}

// Instantiates the members defined in this source file. OnPrepare has its definition elsewhere and
// is instantiated beside it.
template class amp_brennixOberlin<float, 0>;
template class amp_brennixOberlin<double, 1>;
