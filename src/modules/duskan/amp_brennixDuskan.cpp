/*
 * Builds the amplifier from a line description and turns its stored record into the values the
 * signal path reads. The line fixes the defaults, the parameter rows, the unity level and whether
 * the power section plays, so the preamp models share this class. A changed parameter arrives in
 * paramStored, which either sets one stage directly or has updateControls recompute the selected
 * channel as a whole. OnPrepare runs the same two steps once the stages are set up.
 */
#include "modules/duskan/amp_brennixDuskan.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "modules/duskan/qelDuskanDefaults.h"
#include "modules/duskan/qelDuskanParams.h"
#include "modules/qelParamTable.h"
#include "modules/stages/qelOutputLevel.h"
#include "modules/stages/qelStageRate.h"

#include <cmath>
#include <cstddef>

namespace {

constexpr qelDuskanVariant kAmpVariant{};
constexpr auto kAmpParams = qelDuskanParamRows(kAmpVariant.knobs);

// The rows are held as a span, so the array behind them must live as long as the models; at
// namespace scope it does.
constexpr qelDuskanLine kAmpLine = {
    kAmpVariant, 16.0f, true, kAmpParams,
    {"amp_brennixDuskan<float, 0>::OnPrepare", "amp_brennixDuskan<double, 1>::OnPrepare"}};

}  // namespace

template <typename T, int P, typename Forms>
amp_brennixDuskan<T, P, Forms>::amp_brennixDuskan(II_miscEngineServices& engine) : amp_brennixDuskan(engine, kAmpLine) {}

// m_line is set before the body runs, as writeDefaults takes the variant and, through
// ownParamRows, the rows from it.
template <typename T, int P, typename Forms>
amp_brennixDuskan<T, P, Forms>::amp_brennixDuskan(II_miscEngineServices& engine, const qelDuskanLine& line)
    : Frame(engine), m_line(line) {
  // The frame built the record all zero; the stages wait for the first prepare.
  writeDefaults();
}

template <typename T, int P, typename Forms>
void amp_brennixDuskan<T, P, Forms>::writeDefaults() {
  qelWriteDuskanDefaults(this->m_state, m_line.variant, this->paramRows());
}

// Lays the pages out in columns roughly along the signal path. The pages receive pointers into the
// record and to the live stages. Returns 0 without a page collector, otherwise 1.
template <typename T, int P, typename Forms>
int32_t amp_brennixDuskan<T, P, Forms>::addTweakPages(II_miscTweakPages* pages) {
  if (pages == nullptr) return 0;
  qelDuskanState& s = this->m_state;
  const char* arrow = "tweak_arrow_right.png";
  const char* gain = "tweak_gain.png";
  pages->addTube(&s.tubes[kDuskanV1A], "Triode (V1A)", &m_tubeV1A, 0, 0);
  pages->nextColumn();
  pages->addTonestack(&s.cleanTonestack, "Clean tonestack", 0, -1, -1);
  pages->addBitmap(arrow, "", -1, -1);
  pages->nextColumn();
  pages->addBitmap(gain, "Clean Gain", -1, -1);
  pages->addBitmap(gain, "Lead Gain", -1, -1);
  pages->nextColumn();
  // m_tubes leaves out V1A, which has its own type and member, so each later tube sits one below
  // its number in the record.
  pages->addTube(&s.tubes[kDuskanV1BNoCap], "Triode (V1B No Cap)", &m_tubes[kDuskanV1BNoCap - 1], 0, 0);
  pages->addTube(&s.tubes[kDuskanV1BCap], "Triode (V1B Cap)", &m_tubes[kDuskanV1BCap - 1], 0, 0);
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  pages->addTube(&s.tubes[kDuskanV2A], "Triode (V2A)", &m_tubes[kDuskanV2A - 1], 0, 0);
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  pages->addTube(&s.tubes[kDuskanV2B], "Triode (V2B)", &m_tubes[kDuskanV2B - 1], 0, 0);
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  pages->addTonestack(&s.leadTonestack, "Tonestack Lead", 0, -1, -1);
  pages->nextColumn();
  pages->addBitmap(arrow, "", -1, -1);
  pages->addBitmap(gain, "Lead gain", -1, -1);
  pages->nextColumn();
  pages->addTube(&s.tubes[kDuskanV3A], "Triode (V3A)", &m_tubes[kDuskanV3A - 1], 0, 0);
  pages->nextColumn();
  pages->addTube(&s.tubes[kDuskanV3B], "Triode (V3B)", &m_tubes[kDuskanV3B - 1], 0, 0);
  pages->nextColumn();
  pages->addTube(&s.tubes[kDuskanOutput], "Output stage", &m_tubes[kDuskanOutput - 1], 0, 0);
  pages->nextColumn();
  m_power.addTweakPages(pages, s.powerSupply, s.transformer, &s.nfbCoefficient, s.signalIO);
  return 1;
}

template <typename T, int P, typename Forms>
void amp_brennixDuskan<T, P, Forms>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  switch (row.action) {
    case kDuskanControls:
      updateControls();
      break;
    case kDuskanOutputGain:
      // At the line's unity level, 16 dB for the amplifier, the factor is 1.
      m_fOutputGain = qelOutputLevelFactor<T>(value, this->heldRows().rangeOf(row.code), m_line.unityLevelDb);
      break;
    case kDuskanReverb:
      // Reads the record instead of the value passed in, as updateControls does too, so the new
      // value must already be stored there.
      m_reverb.setAmount(this->m_state.reverb.fMix);
      break;
    case kDuskanPresence:
      m_presence.m_presencePosition = static_cast<T>(qelSafeFloat(value));
      m_presence.update();
      break;
    case kDuskanResonance:
      m_presence.m_resonancePosition = static_cast<T>(qelSafeFloat(value));
      m_presence.update();
      break;
  }
}

// Recomputes only the selected channel. The other one keeps its old members, which the signal path
// does not read until the channel changes, so a channel switch has to pass through here again.
template <typename T, int P, typename Forms>
void amp_brennixDuskan<T, P, Forms>::updateControls() {
  const qelDuskanState& s = this->m_state;
  m_bGainBoost = qelIsOn(s.gainBoost);
  m_bClean = qelIsOn(s.cleanChannel);
  m_bBright = qelIsOn(s.bright);
  if (m_bClean) {
    m_cleanTonestack.setControl1(qelSafeFloat(s.cleanTonestack.fBass));
    m_cleanTonestack.setControl2(qelSafeFloat(s.cleanTonestack.fMid));
    m_cleanTonestack.setControl3(qelSafeFloat(s.cleanTonestack.fTreble));
    const float clean = this->knobPosition(s.cleanGain, qelParamCode::kGain1);
    m_cleanGainFactor = qelPotTaper(static_cast<T>(0.15), static_cast<T>(clean));
    // The split applies the gain when bright is on, the plain factor when it is off; both are kept
    // in step so the switch can change at any time.
    m_cleanGainSplit.setPosition(m_cleanGainFactor);
    return;
  }
  m_leadTonestack.setControl1(qelSafeFloat(s.leadTonestack.fBass));
  m_leadTonestack.setControl2(qelSafeFloat(s.leadTonestack.fMid));
  m_leadTonestack.setControl3(qelSafeFloat(s.leadTonestack.fTreble));
  // The lead gain goes by the same parameter code as the clean gain; the selected channel decides
  // which stored field is used.
  const float lead = this->knobPosition(s.leadGain, qelParamCode::kGain1);
  m_leadGainFactor = qelPotTaper(static_cast<T>(0.3), static_cast<T>(lead));

  // A 1 MOhm volume pot: a shunt on its lower part (none with the boost), 3.9 MOhm
  // across its upper part.
  const T shunt = qelIsOn(s.volumeBoost) ? T(100000000) : T(150000);
  const float volume = this->knobPosition(s.leadVolume, qelParamCode::kGain2);
  const T p2 = qelPotTaper(static_cast<T>(0.15), static_cast<T>(volume));
  // Example without the boost at p2 = 0.5: lower is 150k across 500k, about 115k; the upper part
  // is 500k across 3.9M, about 443k; the volume factor is 115 / 558, about 0.21. With the boost it
  // is about 0.53.
  const T lower = qelParallelOf(shunt, T(1000000) * p2);
  const T upper = T(1000000) * (T(1) - p2);
  // Fully up, the pot has no upper part; 1 Ohm takes its place and the factor stays just below 1.
  const T bridged = upper > T(0) ? qelParallelOf(upper, T(3900000)) : T(1);
  const T total = bridged + lower;
  // The pot loads the tone stack, so the stack is computed again after the load changes: turning
  // the volume also shifts the tone.
  m_leadTonestack.m_loadResistance = total;
  m_leadTonestack.compute();
  m_leadVolumeFactor = lower / total;

  const T half = static_cast<T>(0.5);
  auto fs = [this] { return qelStageRate(static_cast<T>(this->getSampleRate())); };
  // Filters 23 to 25 depend on the volume boost and are designed here, not in the fixed voicing
  // table.
  if (qelIsOn(s.volumeBoost)) {
    m_voicing[23].setHighShelfCentred(fs(), T(220), static_cast<T>(-3.4), half);
    m_voicing[24].setLowShelfCentred(fs(), T(50), static_cast<T>(-2.0), half);
    m_voicing[25].setHighShelfCentred(fs(), T(2200), static_cast<T>(5.0), half);
    m_voicing[25].setGainDB(static_cast<T>(-7.0));
  } else {
    m_voicing[23].setHighShelfCentred(fs(), T(900), static_cast<T>(6.5), half);
    // leadChannel still runs this filter in series, so it is made flat, not skipped.
    m_voicing[24].setFlat(false);
    m_voicing[25].setLowShelfCentred(fs(), T(250), static_cast<T>(2.3), half);
    m_voicing[25].setGainDB(static_cast<T>(-12.2));
  }
}

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelTubeRecordAt(offsetof(qelDuskanState, tubes), kDuskanTubes, sizeof(qelTubeStageParams)),
    qelSignalIOFilterRecordsAt(offsetof(qelDuskanState, signalIO)),
};
const std::span<const qelHeldRecord> qelDuskanAmpTraits::kHeldRecords = kStageRecords;

void amp_brennixDuskan_register(std::vector<MODULE_CORE_INFO>& cores) {
  // The traits hold no parameter rows, so the amplifier's are handed over with the model.
  qelcModelFrame<float, 0, qelDuskanAmpTraits>::registerModel<qelDuskanAmplifier>(cores, kAmpLine.params);
}

// OnPrepare, designVoicing and the signal path are instantiated beside their own definitions; a
// further combination of parameters needs lines there as well.
template class amp_brennixDuskan<float, 0>;
template class amp_brennixDuskan<double, 1>;
template class amp_brennixDuskan<float, 0, qelDuskanPreForms>;
template class amp_brennixDuskan<double, 1, qelDuskanPreForms>;
