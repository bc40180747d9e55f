/*
 * Sets up the power amp's stages from the record and turns parameter changes into the values the
 * audio path reads. Construction fills the record with defaults; OnPrepare then derives the
 * supply, tubes, transformer, feedback factor and filters from it at the stage rate, and ends by
 * replaying the held rows. The row tables tie parameter codes to record offsets and actions, and
 * the traits hand them to the frame. sample() later reads the output gain, feedback gain and
 * presence network left here.
 */
#include "modules/duskan/power_brennixDuskan.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/duskan/qelDuskanDefaults.h"
#include "modules/duskan/qelDuskanPresence.h"
#include "modules/qelParamTable.h"
#include "modules/stages/qelPowerSection.h"
#include "modules/stages/qelOutputLevel.h"
#include "modules/stages/qelStageRate.h"

#include <cmath>
#include <cstddef>

namespace {
namespace pc = qelParamCode;

// Each row of kParams carries one of these, and paramStored switches on it; an action without a
// case there would change the record but no running stage.
enum Action : int32_t { kOutputGain, kPresencePot, kResonancePot };

using S = qelDuskanState;

// The power amp answers its output level and the two pots of the feedback network;
// the reverb amount is not among them (its mix comes from the record alone).
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kOutputLevel, offsetof(S, outputLevel), kOutputGain).startsAt(0.0f).alsoAnswers(pc::kPowerOutput),
    qelFloatRow(pc::kAmpPresence, offsetof(S, presence), kPresencePot).startsAt(kDuskanPowerVariant.knobs.presence),
    qelFloatRow(pc::kAmpResonance, offsetof(S, resonance), kResonancePot).startsAt(kDuskanPowerVariant.knobs.resonance),
};

// The level at which the output factor is 1.
constexpr float kUnityLevelDb = 16.0f;

template <int P>
const char* prepareScope() {
  return P == 0 ? "power_brennixDuskan<float, 0>::OnPrepare" : "power_brennixDuskan<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
power_brennixDuskan<T, P>::power_brennixDuskan(II_miscEngineServices& engine) : Frame(engine) {
  // Called here because a virtual call made while Frame is being constructed would not reach this
  // override.
  writeDefaults();
}

template <typename T, int P>
void power_brennixDuskan<T, P>::writeDefaults() {
  // The variant has preampTubes false, so the five records from V1A to V2B keep what they held.
  // Its separateSet pass runs last: V3A is first written with supply 420 and Rp 220, then ends at
  // 380 and 400.
  qelWriteDuskanDefaults(this->m_state, kDuskanPowerVariant, this->paramRows());
}

template <typename T, int P>
int32_t power_brennixDuskan<T, P>::addTweakPages(II_miscTweakPages* pages) {
  if (pages == nullptr) return 0;
  qelDuskanState& s = this->m_state;
  pages->addTube(&s.tubes[kDuskanV3A], "Triode (V3A)", &m_tubeV3A, 0, 0);
  pages->nextColumn();
  pages->addTube(&s.tubes[kDuskanV3B], "Triode (V3B)", &m_tubeV3B, 0, 0);
  pages->nextColumn();
  pages->addBitmap("tweak_gain.png", "Master Volume", -1, -1);
  pages->nextColumn();
  pages->addTube(&s.tubes[kDuskanOutput], "Output stage", &m_tubeOutput, 0, 0);
  pages->nextColumn();
  m_power.addTweakPages(pages, s.powerSupply, s.transformer, &s.nfbCoefficient, s.signalIO);
  return 1;
}

template <typename T, int P>
void power_brennixDuskan<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  const float v = qelSafeFloat(value);
  switch (row.action) {
    case kOutputGain:
      m_outputGain = qelOutputLevelFactor<T>(value, this->heldRows().rangeOf(row.code), kUnityLevelDb);
      break;
    case kPresencePot:
      m_presence.m_presencePosition = static_cast<T>(v);
      // The network works from derived values, so each pot move stores its position first and then
      // recomputes them.
      m_presence.update();
      break;
    case kResonancePot:
      m_presence.m_resonancePosition = static_cast<T>(v);
      m_presence.update();
      break;
  }
}

template <typename T, int P>
void power_brennixDuskan<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  qelDuskanState& s = this->m_state;
  const float fs = qelStageRate(this->getSampleRate());

  m_power.prepare(static_cast<T>(fs), s.signalIO, s.powerSupply);
  // Only the power stages' records are this model's; the preamp's stay as stored.
  m_power.coupleTubes({&s.tubes[kDuskanV3A], &s.tubes[kDuskanV3B], &s.tubes[kDuskanOutput]});
  static_cast<II_qelcTube&>(m_tubeV3A).setup(fs, &s.tubes[kDuskanV3A]);
  static_cast<II_qelcTube&>(m_tubeV3B).setup(fs, &s.tubes[kDuskanV3B]);
  static_cast<II_qelcTube&>(m_tubeOutput).setup(fs, &s.tubes[kDuskanOutput]);
  m_power.prepareTransformer(static_cast<T>(fs), s.transformer);

  // The built-in reverb record is kept for the amplifier and preamp of the line; this
  // model never plays it, so it reads no impulse.
  const double stages = static_cast<double>(m_tubeOutput.getStageGain() * m_tubeV3A.getStageGain() *
                                            m_tubeV3B.getStageGain());
  // The loop gain depends on the three stage gains, so this must follow the tube setups above.
  // Nothing else assigns m_nfbGain, so a changed nfbCoefficient or nfbDepth counts from the next
  // OnPrepare.
  m_nfbGain = static_cast<T>(qelFeedbackFactor(8.0, 6.5, stages, s.nfbDepth, s.nfbCoefficient));
  // One feedback value per channel; clearing both keeps output from before the prepare out of the
  // first new sample.
  m_nfbState[0] = m_nfbState[1] = T(0);

  qelLoadDuskanPresence(m_presence, static_cast<T>(fs));
  const T half = static_cast<T>(0.5);
  m_shelf15.setHighShelfCentred(static_cast<T>(fs), T(15), static_cast<T>(6.5), half);
  m_shelf4000.setHighShelfCentred(static_cast<T>(fs), T(4000), static_cast<T>(-0.4), half);

  // Must stay last: loading the presence network put both pots at 0 without calling update(), and
  // the replay brings back the stored positions.
  this->reapplyRows();
}

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelTubeRecordAt(offsetof(qelDuskanState, tubes) + kDuskanV3A * sizeof(qelTubeStageParams)),
    qelTubeRecordAt(offsetof(qelDuskanState, tubes) + kDuskanV3B * sizeof(qelTubeStageParams)),
    qelTubeRecordAt(offsetof(qelDuskanState, tubes) + kDuskanOutput * sizeof(qelTubeStageParams)),
    qelSignalIOFilterRecordsAt(offsetof(qelDuskanState, signalIO)),
};
// Tube records are 180 bytes, so V3A, V3B and the output stage (indices 5, 6 and 7) sit at 900,
// 1080 and 1260.
const std::span<const qelHeldRecord> qelDuskanPowerTraits::kHeldRecords = kStageRecords;
const std::span<const qelParamRow> qelDuskanPowerTraits::kParamRows = kParams;

void power_brennixDuskan_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelDuskanPowerTraits>::registerModel<power_brennixDuskan>(cores);
}

// These instantiate only the members whose bodies are visible here; processBlock and sample are
// instantiated beside their definitions in the process source.
template class power_brennixDuskan<float, 0>;
template class power_brennixDuskan<double, 1>;
