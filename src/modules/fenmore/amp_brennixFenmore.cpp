/*
 * Ties the amplifier's parameters to its record and turns stored values into settings of the live
 * stages. The row table maps each code to a record field per channel; paramStored then receives
 * the row's action and moves a pot, tone stack, filter or the power section. The record and the
 * live objects are separate: writeDefaults fills the record, while rhythm and updateRhythmVoicing
 * read it back, so a value must be in the record before paramStored runs. OnPrepare has to design
 * the filters first, because setLeadGain changes only a corner frequency.
 */
#include "modules/fenmore/amp_brennixFenmore.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "modules/qelParamTable.h"
#include "modules/stages/qelOutputLevel.h"
#include "modules/stages/qelStageRate.h"
#include "modules/stages/qelStageRecordDefaults.h"
#include "modules/stages/qelTubeOverride.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>

namespace {
namespace pc = qelParamCode;

// Carried in row.action and switched on in paramStored. The enum is unscoped, so its names fill
// the whole namespace: kTreble is action 8 here, and the tube record's offset 76 has to go by
// another name, kTreble76.
enum Action : int32_t { kChannel, kBright, kCrunch, kPost, kPre, kOutputLevel, kBass, kMid, kTreble, kPresence, kResonance };

// offset[0] with the lead channel selected, offset[1] with the rhythm channel; the
// defaults are the lead channel's.
constexpr qelParamRow row(int32_t code, bool isSwitch, size_t lead, size_t rhythm, Action action) {
  // A field shared by both channels passes the same offset twice; paramChannel() returns the
  // index, 0 for lead and 1 for rhythm.
  return {code, isSwitch, {qelParamAt(lead), qelParamAt(rhythm)}, 1.0f, action};
}
// The tone rows add 0, 4 and 8 to these two bases, so they depend on bass, mid and treble being
// consecutive 4-byte fields at the start of qelTonestackSettings. A field put in front of or
// between them would send the knobs to the wrong place.
constexpr size_t kLeadTone = offsetof(qelFenmoreParams, tonestackLead);
constexpr size_t kRhythmTone = offsetof(qelFenmoreParams, tonestackRhythm);
// The three switches and the output level exist once in the record, so they keep their values when
// the channel changes and are absent from kPerChannel.
constexpr size_t kChannelWord = offsetof(qelFenmoreParams, rhythmOn);
constexpr size_t kBrightWord = offsetof(qelFenmoreParams, brightOn);
constexpr size_t kCrunchWord = offsetof(qelFenmoreParams, crunchOn);
constexpr size_t kLevel = offsetof(qelFenmoreParams, outputLevel);

// Bright and crunch are off in the record the frame builds and after the defaults.
constexpr qelParamRow kParams[] = {
    row(pc::kTypeA, true, kChannelWord, kChannelWord, kChannel).startsOn(false),
    row(pc::kTypeB, true, kBrightWord, kBrightWord, kBright).startsOn(false),
    row(pc::kTypeC, true, kCrunchWord, kCrunchWord, kCrunch).startsOn(false),
    row(pc::kPowerDrive, false, offsetof(qelFenmoreParams, leadPost), offsetof(qelFenmoreParams, rhythmPost), kPost)
        .startsAt(10.0f),
    row(pc::kGain1, false, offsetof(qelFenmoreParams, leadPre), offsetof(qelFenmoreParams, rhythmPre), kPre)
        .startsAt(5.0f),
    row(pc::kOutputLevel, false, kLevel, kLevel, kOutputLevel).startsAt(0.0f).alsoAnswers(pc::kPowerOutput),
    row(pc::kBass, false, kLeadTone, kRhythmTone, kBass).startsAt(5.0f).alsoAnswers(pc::kAmpBass),
    row(pc::kMid, false, kLeadTone + 4, kRhythmTone + 4, kMid).startsAt(5.0f).alsoAnswers(pc::kAmpMid),
    row(pc::kTreble, false, kLeadTone + 8, kRhythmTone + 8, kTreble).startsAt(5.0f).alsoAnswers(pc::kAmpTreble),
    row(pc::kAmpPresence, false, offsetof(qelFenmoreParams, leadPresence), offsetof(qelFenmoreParams, rhythmPresence),
        kPresence)
        .startsAt(5.0f),
    row(pc::kAmpResonance, false, offsetof(qelFenmoreParams, leadResonance),
        offsetof(qelFenmoreParams, rhythmResonance), kResonance)
        .startsAt(10.0f),
};

// The codes whose fields exist per channel, re-applied when the channel is switched.
constexpr int32_t kPerChannel[] = {pc::kPowerDrive, pc::kGain1,        pc::kAmpBass,      pc::kAmpMid,
                                   pc::kAmpTreble,  pc::kAmpPresence, pc::kAmpResonance};

// The output level at which the output factor is 1.
constexpr float kUnityLevelDb = 40.0f;
constexpr qelPresenceParts kPresenceParts = {4700, 39000, 10000, 1.33e-7, 1000000, 1e-8};

// Offsets in the tube record.
constexpr int32_t kCoupling = 24, kSupply = 40, kBiasClass = 56, kCircuit = 60, kDynBias = 72, kTreble76 = 76,
                  kSoftness = 84, kRk = 88, kCk = 92, kRp = 96, kRg = 112, kAtt = 116, kNoCathodeCap = 124;
// 8.656 ln(2/3) and 8.656 ln(22/69), from the float factors 0.6666667 and 0.3188406.
constexpr float kAttTwoThirds = -3.5097058f;
constexpr float kAttTriode = -9.8943624f;

// Each table lists only what differs from the tube type's defaults; a field without a row keeps
// the value getDefaultParams gave it. The offsets are raw byte positions, so a change to the
// layout of qelTubeStageParams must be followed in the constants above.
constexpr qelTubeOverride kV1A[] = {{kSupply, 340}, {kRp, 210}, {kRk, 1.82f},    {kCk, 1.0f},
                                    {kRg, 34},      {kCoupling, 18}, {kTreble76, 0.83f}};
constexpr qelTubeOverride kV1B[] = {{kSupply, 340}, {kRp, 100},      {kRk, 1.82f},           {kCk, 2.0f},
                                    {kRg, 470},     {kCoupling, 100}, {kDynBias, 0},         {kAtt, kAttTwoThirds},
                                    {kTreble76, 1.17f}};
// 2006 is the word for "on" that the equaliser bands also compare their stored switches with, not
// a quantity.
constexpr qelTubeOverride kV2A[] = {{kSupply, 340},   {kRp, 100},  {kRk, 39}, {kRg, 0},
                                    {kCoupling, 30},  {kNoCathodeCap, 2006, true}, {kDynBias, 2.0f}};
constexpr qelTubeOverride kV2B[] = {{kSupply, 380}, {kRp, 220},     {kRk, 1.82f}, {kCk, 1.0f},
                                    {kRg, 220},     {kCoupling, 20}, {kAtt, -21},  {kDynBias, 0}};
constexpr qelTubeOverride kV5B[] = {{kSupply, 380}, {kRp, 220},                 {kRk, 2.2f}, {kRg, 0},
                                    {kCoupling, 6}, {kNoCathodeCap, 2006, true}, {kAtt, -8},  {kDynBias, 2.0f}};
constexpr qelTubeOverride kV5A[] = {{kSupply, 380},   {kRp, 100},                 {kRk, 2.2f}, {kRg, 300},
                                    {kCoupling, 5.5f}, {kNoCathodeCap, 2006, true}, {kAtt, -6},  {kDynBias, 2.0f}};
constexpr qelTubeOverride kTriode[] = {{kSupply, 340}, {kRp, 220},      {kRk, 2.2f},        {kCk, 0.5f},
                                       {kRg, 1.0f},    {kCoupling, 12}, {kAtt, kAttTriode}};
constexpr qelTubeOverride kV6B[] = {{kSupply, 340}, {kRp, 220},       {kRk, 2.2f},   {kCk, 2.2f},   {kRg, 100},
                                    {kCoupling, 12}, {kAtt, 0},        {kSoftness, 0.4f}, {kDynBias, 0},
                                    {kTreble76, 0.55f}};
constexpr qelTubeOverride kV3A[] = {{kSupply, 380},    {kRp, 68},   {kRk, 3.3f},       {kCk, 0.01f},
                                    {kRg, 0},          {kCoupling, 4.5f}, {kAtt, -8.3f}, {kTreble76, 0.25f}};
// The two halves of the pair differ only in kRp and kCoupling: 82 and 19.5 here, 100 and 10.5 in
// kLtpNegative. A change to any other value belongs in both tables.
constexpr qelTubeOverride kLtpPositive[] = {{kSupply, 480},     {kRp, 82},       {kRk, 1.0f},
                                            {kRg, 27},          {kCoupling, 19.5f}, {kSoftness, 1.0f},
                                            {kNoCathodeCap, 2006, true}, {kDynBias, 2.0f}};
constexpr qelTubeOverride kLtpNegative[] = {{kSupply, 480},     {kRp, 100},      {kRk, 1.0f},
                                            {kRg, 27},          {kCoupling, 10.5f}, {kSoftness, 1.0f},
                                            {kNoCathodeCap, 2006, true}, {kDynBias, 2.0f}};
// Laid over tube type 10, whereas the other tables go over type 1, so the fields left out here
// fall back to a different set of defaults.
constexpr qelTubeOverride kOutput[] = {
    {kSupply, 480}, {kRp, 6.0f}, {kRk, 0}, {kCk, 0.01f}, {kCircuit, 2, true}, {kBiasClass, 0.99f}};

// The defaults must come first: they fill the record, and the rows then replace single fields. In
// the other order the overrides would be lost. N is deduced from the array, so a table can grow
// without a count to maintain.
template <size_t N>
void writeTube(qelTubeStageParams& record, int32_t type, const qelTubeOverride (&rows)[N]) {
  // The float instantiation serves both precisions of the amplifier, since the record type does
  // not depend on T.
  qelcTube3<float, 0>::getDefaultParams(type, record);
  qelApplyTubeOverrides(record, rows);
}

// For the lead stack the row defaults write the three knobs once more, also as 5. For the rhythm
// stack this is the only place that gives them a starting value.
void writeTonestack(qelTonestackSettings& t, int32_t type) {
  t.fBass = 5.0f;
  t.fMid = 5.0f;
  t.fTreble = 5.0f;
  t.iType = type;
}

}  // namespace

// The call has to stand here: while the Frame base is being constructed, a virtual call cannot yet
// reach this class's writeDefaults.
template <typename T, int P>
amp_brennixFenmore<T, P>::amp_brennixFenmore(II_miscEngineServices& engine) : Frame(engine), m_power(kPresenceParts) {
  // The frame built the record all zero; the stages wait for the first prepare.
  writeDefaults();
}

template <typename T, int P>
void amp_brennixFenmore<T, P>::writeDefaults() {
  qelFenmoreParams& s = this->m_state;
  qelcSignalIO<float, 0>::setDefaultSignalIOSettings(&s.signalIO);
  // Set after the signal defaults, which are written to the same record. The power supply's
  // capacitor below follows its template for the same reason.
  s.signalIO.inputLevel = 0.25f;
  writeTube(s.tubeV1A, 1, kV1A);
  writeTube(s.tubeV1B, 1, kV1B);
  writeTube(s.tubeV2A, 1, kV2A);
  writeTube(s.tubeV2B, 1, kV2B);
  writeTube(s.tubeV5B, 1, kV5B);
  writeTube(s.tubeV5A, 1, kV5A);
  writeTube(s.tubeTriode, 1, kTriode);
  writeTube(s.tubeV6B, 1, kV6B);
  writeTube(s.tubeV3A, 1, kV3A);
  // Row defaults reach only the lead fields, so the rhythm knobs are given the same numbers by
  // hand: 5 for pre and 10 for post here, 5 for presence and 10 for resonance below. A changed
  // startsAt in kParams does not carry over to them.
  s.rhythmPre = 5.0f;
  s.rhythmPost = 10.0f;
  writeTonestack(s.tonestackLead, 13);    // "Brennix Fenmore (Lead)"
  writeTonestack(s.tonestackRhythm, 14);  // "Brennix Fenmore (Rythm)"
  writeTube(s.tubeLtpPositive, 1, kLtpPositive);
  writeTube(s.tubeLtpNegative, 1, kLtpNegative);
  writeTube(s.tubeOutput, 10, kOutput);
  setPowerSupplyTemplate(4, &s.powerSupply);  // "Diode stiff"
  s.powerSupply.capacitor = 5.0f;
  setDefaultTransformerSettings(5, &s.transformer);
  s.rhythmPresence = 5.0f;
  s.rhythmResonance = 10.0f;
  // No row describes the feedback amount. Its address goes to the power section's pages in
  // addTweakPages, and OnPrepare passes the value on to m_power.
  s.nfbAmount = 1.0f;
  // The switches (off: a Reset also turns off what the user switched on) and the lead
  // channel's knobs from their rows; the rhythm channel's knobs above.
  this->writeRowDefaults();
}

// Maps a qelFenmoreTube index to its record, so that tubeRecord(k) and m_tubes[k] mean the same
// stage. The list must keep the order of the enum, and k must lie in 0 to kFenmorePreampTubes - 1,
// as it is not checked.
template <typename T, int P>
qelTubeStageParams& amp_brennixFenmore<T, P>::tubeRecord(int k) {
  qelFenmoreParams& s = this->m_state;
  qelTubeStageParams* records[kFenmorePreampTubes] = {&s.tubeV1A, &s.tubeV1B,    &s.tubeV2A, &s.tubeV2B, &s.tubeV5B,
                                                      &s.tubeV5A, &s.tubeTriode, &s.tubeV6B, &s.tubeV3A};
  return *records[k];
}

// Reads the stored word rather than m_bRhythmChannel. paramChannel therefore follows the switch as
// soon as it is stored, before paramStored has updated the flag.
template <typename T, int P>
bool amp_brennixFenmore<T, P>::rhythm() const {
  return qelIsOn(this->m_state.rhythmOn);
}

// Lays the stages out in signal order, one column per step, and returns 0 without pages, otherwise
// 1. Between the shared V1A and V3A a column holds the lead stage first and the rhythm stage under
// it. The lead path has five triodes and the rhythm path two, so arrows fill the rhythm row in the
// columns of V2B, V5B and V5A. The pages receive addresses inside this object, which are valid
// only as long as it lives.
template <typename T, int P>
int32_t amp_brennixFenmore<T, P>::addTweakPages(II_miscTweakPages* pages) {
  if (pages == nullptr) return 0;
  qelFenmoreParams& s = this->m_state;
  auto tube = [&](int k, const char* label) { pages->addTube(&tubeRecord(k), label, &m_tubes[k], 0, 0); };
  auto arrow = [&] { pages->addBitmap("tweak_arrow_right.png", nullptr, -1, -1); };
  tube(kFenmoreV1A, "Input stage (V1A)");
  pages->nextColumn();
  tube(kFenmoreV1B, "Triode (V1B)");
  tube(kFenmoreTriode, "Triode");
  pages->nextColumn();
  tube(kFenmoreV2A, "Triode (V2A)");
  tube(kFenmoreV6B, "Triode (V6B)");
  pages->nextColumn();
  tube(kFenmoreV2B, "Triode (V2B)");
  arrow();
  pages->nextColumn();
  tube(kFenmoreV5B, "Triode (V5B)");
  arrow();
  pages->nextColumn();
  tube(kFenmoreV5A, "Triode (V5A)");
  arrow();
  pages->nextColumn();
  arrow();
  pages->nextColumn();
  pages->addTonestack(&s.tonestackLead, "Tonestack (Lead)", 0, -1, -1);
  pages->addTonestack(&s.tonestackRhythm, "Tonestack (Rythm)", 0, -1, -1);
  pages->nextColumn();
  arrow();
  pages->nextColumn();
  tube(kFenmoreV3A, "Triode (V3A)");
  pages->nextColumn();
  m_power.addPages(pages, s, &s.nfbAmount, &m_powerSupply, &m_signalIO);
  return 1;
}

// Turns the pot position into a divider gain and the high-pass corner that moves with it. At a
// tapered t of 0.5 the upper half, 500 kOhm beside 1 MOhm, becomes 333 kOhm; with the lower 500
// kOhm that makes s 833 kOhm, so the gain is 0.6. Loaded again by 1 MOhm, r is about 455 kOhm and
// the corner about 745 Hz.
template <typename T, int P>
void amp_brennixFenmore<T, P>::setLeadGain(float position) {
  // A 1 MOhm pot between 1 MOhm loads; 470 pF across the upper part.
  const double t = static_cast<double>(qelPotTaper(0.05f, position));
  const double ra = (1.0 - t) * 1e6;
  // At full gain ra is 0 and its reciprocal would divide by zero, so 1 Ohm stands in. The gain
  // then ends just under 1 instead of exactly at it.
  const double raLoaded = ra > 0.0 ? 1.0 / (1.0 / ra + 1e-6) : 1.0;
  const double rb = t * 1e6;
  const double s = raLoaded + rb;
  const double r = std::max(s > 0.0 ? 1.0 / (1.0 / s + 1e-6) : 1.0, 1e-12);
  // The constant is 2 pi times 470 pF. The corner falls as the gain rises: about 1016 Hz at t = 0,
  // where r is 333 kOhm, down to about 677 Hz at t = 1, where r is 500 kOhm.
  m_filters[kLeadGainHighpass].setFrequency(static_cast<T>(1.0 / (r * 2.953096878e-9)));
  m_leadPreGain = static_cast<T>(rb / s);
}

// Applies one stored value to the live objects. It also serves replays: the channel case and
// OnPrepare run the rows again through the frame, so each case must give the same result when
// repeated with an unchanged value.
template <typename T, int P>
void amp_brennixFenmore<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool on) {
  // Only the channel switch changes the channel, and it needs neither the channel's
  // flag nor its stack: for every other code this is the channel the value went to.
  const bool isRhythm = rhythm();
  const float q = qelSafeFloat(value);
  // The pot position of a knob row (a switch has none).
  const auto x = [&] { return static_cast<T>(this->knobPosition(value, row.code)); };
  qelcTonestack<T, P>& stack = isRhythm ? m_tonestackRhythm : m_tonestackLead;
  switch (row.action) {
    case kChannel:
      // The channel's own code is not in kPerChannel, so the loop does not lead back into this
      // case. The codes replayed find the new channel through rhythm(), whose word is already
      // stored.
      m_bRhythmChannel = on;
      // The newly selected channel's knob set goes into the live objects.
      for (int32_t c : kPerChannel) this->reapply(c);
      break;
    // The value itself is not used: updateRhythmVoicing takes brightOn, crunchOn and rhythmPre
    // from the record.
    case kBright: updateRhythmVoicing(); break;
    case kCrunch:
      m_bCrunch = on;
      updateRhythmVoicing();
      break;
    case kPost:
      // The channels use different tapers, 0.1 for rhythm and 0.3 for lead, so the same knob
      // position gives different gains.
      if (isRhythm)
        m_postGainRhythm = qelPotTaper(static_cast<T>(0.1f), x());
      else
        m_postGainLead = qelPotTaper(static_cast<T>(0.3f), x());
      break;
    case kPre:
      if (isRhythm) {
        m_rhythmGainPot.setPosition(qelPotTaper(static_cast<T>(0.3f), x()));
        // With crunch off the crunch shelf depends on the gain position, so the voicing has to be
        // worked out again whenever this knob moves.
        updateRhythmVoicing();
      } else {
        setLeadGain(this->knobPosition(value, row.code));
      }
      break;
    case kOutputLevel: m_outputLevel = qelOutputLevelFactor<T>(value, this->heldRows().rangeOf(row.code), kUnityLevelDb); break;
    case kBass: stack.setControl1(q); break;
    case kMid: stack.setControl2(q); break;
    case kTreble: stack.setControl3(q); break;
    // The network takes the safe value: a NaN position would make its filters NaN.
    case kPresence: m_power.setPresence(static_cast<T>(q)); break;
    case kResonance: m_power.setResonance(static_cast<T>(q)); break;
  }
}

// Designs the rhythm channel's pot network, crunch pair and bright shelf from the record alone. It
// gives the right result whichever channel is selected, and it may be called after any of its
// inputs has changed.
template <typename T, int P>
void amp_brennixFenmore<T, P>::updateRhythmVoicing() {
  const qelFenmoreParams& s = this->m_state;
  const T fs = qelStageRate(static_cast<T>(this->getSampleRate()));
  const T half = static_cast<T>(0.5);
  // Reads rhythmPre directly, since the gain code would lead to the lead knob while that channel
  // is selected. The 0.3 taper must match the one in paramStored's kPre case.
  const T t = qelPotTaper(static_cast<T>(0.3f), static_cast<T>(this->knobPosition(s.rhythmPre, pc::kGain1)));
  qelcGenfilter<T, P>& crunch = m_filters[kCrunchShelf];
  qelcGenfilter<T, P>& top = m_filters[kCrunchTopShelf];
  if (qelIsOn(s.crunchOn)) {
    m_rhythmGainPot.setup(fs, T(1000000), static_cast<T>(6.8e-11), t, T(-1), T(-1), 0);
    crunch.setHighShelfCentred(fs, T(930), static_cast<T>(2.2), half);
    crunch.setGainDB(static_cast<T>(QEL_DB_FACTOR * std::log(0.06125696) - 4.6));
    top.setHighShelfCentred(fs, T(5750), T(-1), half);
  } else {
    m_rhythmGainPot.setup(fs, T(22000), static_cast<T>(6.8e-11), t, T(-1), T(-1), 0);
    // Pot position in dB. At zero the logarithm would be minus infinity, so the lowest finite
    // float takes its place and the next line limits it.
    const T d = t > T(0) ? static_cast<T>(QEL_DB_FACTOR) * std::log(t) : static_cast<T>(-FLT_MAX);
    // Equals -d limited to 10 dB, so the shelf makes up for a low gain setting. At t = 1, d is 0
    // and the shelf gets 1.5; at t = 0.5, d is about -6 and it gets about 7.5; from -10 dB down to
    // a closed pot it stays at 11.5.
    const T v = T(10) - std::max(d + T(10), T(0));
    crunch.setHighShelfCentred(fs, T(430), v + static_cast<T>(1.5), half);
    crunch.setGainDB(T(-26));
    top.setFlat(false);
  }
  // Bright works by removing a cut: switched on, the filter is flat; switched off, a shelf at 1500
  // Hz lowers the highs by about 5 dB. Crunch has no influence on it.
  if (qelIsOn(s.brightOn))
    m_filters[kBrightShelf].setFlat(false);
  else
    m_filters[kBrightShelf].setHighShelfCentred(fs, T(1500), static_cast<T>(QEL_DB_FACTOR * std::log(0.56)), half);
}

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelTubeRecordAt(offsetof(qelFenmoreParams, tubeV1A)),
    qelTubeRecordAt(offsetof(qelFenmoreParams, tubeV1B)),
    qelTubeRecordAt(offsetof(qelFenmoreParams, tubeV2A)),
    qelTubeRecordAt(offsetof(qelFenmoreParams, tubeV2B)),
    qelTubeRecordAt(offsetof(qelFenmoreParams, tubeV5B)),
    qelTubeRecordAt(offsetof(qelFenmoreParams, tubeV5A)),
    qelTubeRecordAt(offsetof(qelFenmoreParams, tubeTriode)),
    qelTubeRecordAt(offsetof(qelFenmoreParams, tubeV6B)),
    qelTubeRecordAt(offsetof(qelFenmoreParams, tubeV3A)),
    qelTubeRecordAt(offsetof(qelFenmoreParams, tubeLtpPositive)),
    qelTubeRecordAt(offsetof(qelFenmoreParams, tubeLtpNegative)),
    qelTubeRecordAt(offsetof(qelFenmoreParams, tubeOutput)),
    qelSignalIOFilterRecordsAt(offsetof(qelFenmoreParams, signalIO)),
};
// Both spans point at constexpr arrays with static storage and take their lengths from them, so a
// new row or record needs no count changed here.
const std::span<const qelHeldRecord> qelFenmoreAmpTraits::kHeldRecords = kStageRecords;
const std::span<const qelParamRow> qelFenmoreAmpTraits::kParamRows = kParams;

// Hands over the class template itself rather than one instantiation; the float frame here only
// carries the registration.
void amp_brennixFenmore_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelFenmoreAmpTraits>::registerModel<amp_brennixFenmore>(cores);
}

template class amp_brennixFenmore<float, 0>;
template class amp_brennixFenmore<double, 1>;
