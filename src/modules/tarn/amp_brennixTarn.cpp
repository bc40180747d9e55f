/*
 * Connects an amplifier's parameters to its sound stages. The table kParams ties each parameter
 * code to a field of the state record and to an action; once a value is stored, paramStored runs
 * that action, which sets a factor, moves a pot or redesigns filters. The channel, bright and
 * crunch switches meet in applyChannelVoicing, which reads them back from the record and loads the
 * matching filter tables. The line description m_line selects the defaults, the stage labels and
 * whether the presence and resonance rows exist, so one class can serve several lines.
 */
#include "modules/tarn/amp_brennixTarn.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "modules/qelParamTable.h"
#include "modules/stages/qelFilterDesign.h"
#include "modules/stages/qelOutputLevel.h"
#include "modules/stages/qelStageRate.h"
#include "modules/tarn/qelTarnControls.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {
namespace pc = qelParamCode;

// What a parameter change recomputes.
enum Action : int32_t {
  // Each parameter row carries one of these, and the switch in paramStored has no default: an
  // action without a case there would store its value and change no stage. Bright and crunch share
  // kVoicing because either one needs the same redesign.
  kBass, kMid, kTreble, kLowInput, kLeadPost, kRhythmPost, kOutput, kLeadGain, kRhythmGain, kChannel, kVoicing,
  kPresence, kResonance
};

// Rows address fields by their offset from the start of the state, so a tone-stack field needs the
// nested record's own offset added.
constexpr size_t kTone = offsetof(amp_brennixTarnState, tonestack);

using S = amp_brennixTarnState;

// The feedback network's pots come last.
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kBass, kTone + offsetof(qelTonestackSettings, fBass), kBass).startsAt(5.0f).alsoAnswers(pc::kAmpBass),
    qelFloatRow(pc::kMid, kTone + offsetof(qelTonestackSettings, fMid), kMid).startsAt(5.0f).alsoAnswers(pc::kAmpMid),
    qelFloatRow(pc::kTreble, kTone + offsetof(qelTonestackSettings, fTreble), kTreble).startsAt(5.0f).alsoAnswers(pc::kAmpTreble),
    qelSwitchRow(pc::kClean, offsetof(S, iLowInput), kLowInput).startsOn(true),
    qelFloatRow(pc::kPowerDrive, offsetof(S, fLeadPost), kLeadPost).startsAt(7.0f),
    qelFloatRow(pc::kPowerDrive2, offsetof(S, fRhythmPost), kRhythmPost).startsAt(10.0f),
    qelFloatRow(pc::kOutputLevel, offsetof(S, fOutputAdjust), kOutput).startsAt(0.0f).alsoAnswers(pc::kPowerOutput),
    qelFloatRow(pc::kGain1, offsetof(S, fLeadGain), kLeadGain).startsAt(5.0f),
    qelFloatRow(pc::kGain2, offsetof(S, fRhythmGain), kRhythmGain).startsAt(5.0f),
    qelSwitchRow(pc::kTypeA, offsetof(S, iRhythmChannel), kChannel).startsOn(false),
    qelSwitchRow(pc::kTypeB, offsetof(S, iBright), kVoicing).startsOn(false),
    qelSwitchRow(pc::kTypeC, offsetof(S, iCrunch), kVoicing).startsOn(false),
    qelFloatRow(pc::kAmpPresence, offsetof(S, fPresence), kPresence).startsAt(5.0f),
    qelFloatRow(pc::kAmpResonance, offsetof(S, fResonance), kResonance).startsAt(10.0f),
};
// The number of feedback rows at the end of kParams. qelTarnParamRows cuts that many off, so a row
// added after them, or a third pot, would make it drop the wrong ones.
constexpr size_t kPotRows = 2;

// The output level at which the output factor is 1.
constexpr float kUnityLevelDb = 38.0f;

// Channel voicing of the shaping filters m_shape0..17 (system dB).
constexpr qelFilterDesign kLead[] = {
    {1, qelFilterShape::LowShelfCentred, 10500, -1.0f, 0},   {2, qelFilterShape::Highpass, 7, 0, 0},
    {8, qelFilterShape::HighShelfCentred, 800, -1.2f, 0.2f}, {11, qelFilterShape::LowShelfCentred, 1500, 0.7f, -0.45f},
    {12, qelFilterShape::LowShelfCentred, 40, -3.5f, 0},
};
// The first number of an entry is the index of the filter it designs. Only filters 1 and 2 appear
// for both channels; 8, 11 and 12 are designed by the lead table alone, and 7 and 13 to 17 by the
// rhythm channel's switch tables.
constexpr qelFilterDesign kRhythm[] = {{2, qelFilterShape::Highpass, 7, 0, 0}, {1, qelFilterShape::LowShelfCentred, 8200, -0.9f, 0}};
// The on and off tables name the same filters, 13, 17 and 7, so flipping the switch replaces the
// whole previous design.
constexpr qelFilterDesign kCrunchOn[] = {{13, qelFilterShape::LowShelfCentred, 210, -5.5f, 0},
                                         {17, qelFilterShape::HighShelfCentred, 2070, -3.8f, -7.15f},
                                         {7, qelFilterShape::HighShelfCentred, 280, 0.4f, 0}};
constexpr qelFilterDesign kCrunchOff[] = {{13, qelFilterShape::LowShelfCentred, 1700, -3.4f, 0},
                                          {17, qelFilterShape::LowShelfCentred, 211, -2.0f, -22.7f},
                                          {7, qelFilterShape::HighShelfCentred, 20, -12.2f, 8.0f}};
constexpr qelFilterDesign kBrightOn[] = {{14, qelFilterShape::HighShelfCentred, 750, 7.0f, -1.0f},
                                         {15, qelFilterShape::HighShelfCentred, 10500, 19.5f, 0},
                                         {16, qelFilterShape::LowShelfCentred, 70, 1.0f, 0}};
// Flat entries rather than an empty table: without them filters 14 to 16 would keep the bright
// design after the switch goes off.
constexpr qelFilterDesign kBrightOff[] = {{14, qelFilterShape::Flat, 0, 0, 0}, {15, qelFilterShape::Flat, 0, 0, 0},
                                          {16, qelFilterShape::Flat, 0, 0, 0}};

// The labels follow the order of the records in tubeRecord, with the output stage last.
// addTweakPages uses one index for the label, the record and the stage, so all three orders change
// together.
constexpr qelTarnLine kAmpLine = {
    kTarnAmpVariant,
    true,
    false,
    {"Input stage (V1A)", "Triode (V1B, small cap)", "Triode (V1B, large cap)", "Triode (V2A)", "Triode (V2B)",
     "Triode (V5B)", "Triode (V5A)", "Triode (V3A)", "Output stage"},
    {"amp_brennixTarn<float, 0>::OnPrepare", "amp_brennixTarn<double, 1>::OnPrepare"}};

// The presence network of the line's power section.
constexpr qelPresenceParts kPresenceParts = {4700, 39000, 10000, 1.33e-7, 1000000, 1e-8};

}  // namespace

template <typename T, int P>
amp_brennixTarn<T, P>::amp_brennixTarn(II_miscEngineServices& engine) : amp_brennixTarn(engine, kAmpLine) {}

// m_line is set in the initialiser list because writeDefaults, called in the body, already reads
// its variant.
template <typename T, int P>
amp_brennixTarn<T, P>::amp_brennixTarn(II_miscEngineServices& engine, const qelTarnLine& line)
    : Frame(engine), m_line(line), m_power(kPresenceParts) {
  // The frame built the record all zero; the stages wait for the first prepare.
  writeDefaults();
}

template <typename T, int P>
void amp_brennixTarn<T, P>::writeDefaults() {
  qelWriteTarnDefaults(this->m_state, m_line.variant, this->paramRows());
}

// k is not checked and must lie in 0..kTarnPreampTubes - 1. The result refers to the live record,
// not a copy, which is what the Tweak pages are given. The inverter and output records are left
// out, as m_power adds those pages itself.
template <typename T, int P>
qelTubeStageParams& amp_brennixTarn<T, P>::tubeRecord(int k) {
  amp_brennixTarnState& s = this->m_state;
  qelTubeStageParams* records[kTarnPreampTubes] = {&s.tubeV1A, &s.tubeV1BSmall, &s.tubeV1BLarge, &s.tubeV2A,
                                                   &s.tubeV2B, &s.tubeV5B,      &s.tubeV5A,      &s.tubeV3A};
  return *records[k];
}

// Lays the pages out in signal order from left to right; 0 means there was no dialog to fill, 1
// that the pages were added.
template <typename T, int P>
int32_t amp_brennixTarn<T, P>::addTweakPages(II_miscTweakPages* pages) {
  if (pages == nullptr) return 0;
  amp_brennixTarnState& s = this->m_state;
  const char* const* label = m_line.tubeLabels;
  auto tube = [&](int k) { pages->addTube(&tubeRecord(k), label[k], &m_tubes[k], 0, 0); };
  const char* arrow = "tweak_arrow_right.png";
  tube(kTarnV1A);
  pages->nextColumn();
  tube(kTarnV1BSmall);
  tube(kTarnV1BLarge);
  pages->nextColumn();
  // The column is advanced after each tube, so the arrow that follows already starts in a column
  // of its own.
  for (int k : {kTarnV2A, kTarnV2B, kTarnV5B, kTarnV5A}) {
    tube(k);
    pages->nextColumn();
  }
  pages->addBitmap(arrow, "", -1, -1);
  pages->nextColumn();
  pages->addTonestack(&s.tonestack, "Tonestack", 0, -1, -1);
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  pages->nextColumn();
  tube(kTarnV3A);
  pages->nextColumn();
  // The label after the last preamp tube's is the output stage's.
  m_power.addPages(pages, s, &s.fNfbCoefficient, &m_powerSupply, &m_signalIO, label[kTarnPreampTubes]);
  return 1;
}

// One knob position moves the shelf's corner, its gain and the overall level together. The sample
// rate is passed again on every call, so the first turn after a rate change designs for the new
// rate.
template <typename T, int P>
void amp_brennixTarn<T, P>::setLeadGain(float position) {
  const qelTarnLeadShelf shelf = qelTarnLeadGain(position);
  m_leadShape.setType(2);
  m_leadShape.setSampleRate(qelStageRate(static_cast<T>(this->getSampleRate())));
  m_leadShape.setFrequency(static_cast<T>(shelf.frequency));
  m_leadShape.setGain(static_cast<T>(shelf.gainDb));
  m_leadShape.setOutputGain(static_cast<T>(shelf.outputGain));
}

// Without fullRate the presence and resonance rows are missing from the list.
template <typename T, int P>
std::span<const qelParamRow> amp_brennixTarn<T, P>::ownParamRows() const {
  return qelTarnParamRows(m_line.fullRate);
}

template <typename T, int P>
void amp_brennixTarn<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool on) {
  amp_brennixTarnState& s = this->m_state;
  const float q = qelSafeFloat(value);
  // Values arrive in three forms: tone, presence and resonance take the number made safe, gain and
  // post knobs go through knobPosition with the row's code, and switches use on. The low input
  // halves the signal.
  switch (row.action) {
    case kBass: m_tonestack.setControl1(q); break;
    case kMid: m_tonestack.setControl2(q); break;
    case kTreble: m_tonestack.setControl3(q); break;
    case kLowInput: m_inputFactor = on ? static_cast<T>(0.5) : T(1); break;
    case kLeadPost: m_leadPostFactor = qelTarnPostFactor<T>(this->knobPosition(value, row.code)); break;
    case kRhythmPost: m_rhythmPostFactor = qelTarnPostFactor<T>(this->knobPosition(value, row.code)); break;
    case kOutput: m_outputGain = qelOutputLevelFactor<T>(value, this->heldRows().rangeOf(row.code), kUnityLevelDb); break;
    case kLeadGain: setLeadGain(this->knobPosition(value, row.code)); break;
    case kRhythmGain: m_gainPot.setPosition(qelTarnRhythmPosition<T>(this->knobPosition(value, row.code))); break;
    // The two selection flags are set as a pair so that exactly one channel is selected.
    case kChannel:
      m_rhythmSelected = on;
      m_leadSelected = !on;
      // The selected channel's post value, as stored, goes into the tone-stack record.
      std::memcpy(&s.tonestack.fReserved2, on ? &s.fRhythmPost : &s.fLeadPost, sizeof(float));
      applyChannelVoicing();
      break;
    case kVoicing: applyChannelVoicing(); break;
    case kPresence: m_power.setPresence(static_cast<T>(q)); break;
    case kResonance: m_power.setResonance(static_cast<T>(q)); break;
  }
}

// Works from the stored switches, not from arguments, so a new switch value has to be in the
// record before this runs. Both the channel and the voicing actions end here.
template <typename T, int P>
void amp_brennixTarn<T, P>::applyChannelVoicing() {
  const amp_brennixTarnState& s = this->m_state;
  const T fs = qelStageRate(static_cast<T>(this->getSampleRate()));
  // The lead channel returns early: crunch and bright have no effect on it, but their stored
  // settings are picked up when the rhythm channel is selected. Its level is about 0.707 against
  // 0.274 for rhythm.
  if (!qelIsOn(s.iRhythmChannel)) {
    m_channelLevel = static_cast<T>(std::exp(-0.3465804159641266));
    qelDesignFilters(m_shape, fs, kLead);
    return;
  }
  m_channelLevel = static_cast<T>(std::exp(-1.2939001321792603));
  qelDesignFilters(m_shape, fs, kRhythm);
  if (qelIsOn(s.iCrunch))
    qelDesignFilters(m_shape, fs, kCrunchOn);
  else
    qelDesignFilters(m_shape, fs, kCrunchOff);
  if (qelIsOn(s.iBright))
    qelDesignFilters(m_shape, fs, kBrightOn);
  else
    qelDesignFilters(m_shape, fs, kBrightOff);
}

// With 14 rows in the table a full line gets all of them and any other line the first 12. The
// result is a view of the static table, so it stays valid after the call.
std::span<const qelParamRow> qelTarnParamRows(bool fullRate) {
  const std::span<const qelParamRow> rows(kParams);
  return fullRate ? rows : rows.first(rows.size() - kPotRows);
}

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelTubeRecordAt(offsetof(amp_brennixTarnState, tubeV1A)),
    qelTubeRecordAt(offsetof(amp_brennixTarnState, tubeV1BSmall)),
    qelTubeRecordAt(offsetof(amp_brennixTarnState, tubeV1BLarge)),
    qelTubeRecordAt(offsetof(amp_brennixTarnState, tubeV2A)),
    qelTubeRecordAt(offsetof(amp_brennixTarnState, tubeV2B)),
    qelTubeRecordAt(offsetof(amp_brennixTarnState, tubeV5B)),
    qelTubeRecordAt(offsetof(amp_brennixTarnState, tubeV5A)),
    qelTubeRecordAt(offsetof(amp_brennixTarnState, tubeV3A)),
    qelTubeRecordAt(offsetof(amp_brennixTarnState, tubeLtpPositive)),
    qelTubeRecordAt(offsetof(amp_brennixTarnState, tubeLtpNegative)),
    qelTubeRecordAt(offsetof(amp_brennixTarnState, tubeOutput)),
    qelSignalIOFilterRecordsAt(offsetof(amp_brennixTarnState, signalIO)),
};
// The list covers the eleven tube records and the shaping filters; a tube stage added to the state
// needs an entry of its own here.
const std::span<const qelHeldRecord> qelTarnAmpTraits::kHeldRecords = kStageRecords;

// The class is passed as a template rather than as one instance, with the rows of this line only.
void amp_brennixTarn_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelTarnAmpTraits>::registerModel<amp_brennixTarn>(cores, qelTarnParamRows(kAmpLine.fullRate));
}

template class amp_brennixTarn<float, 0>;
template class amp_brennixTarn<double, 1>;
