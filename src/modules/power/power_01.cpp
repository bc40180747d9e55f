/*
 * Shapes a signal through compressor, tubes, filters and transformer, one sample at a time.
 * OnPrepare readies the stages from the stored record, the supply first because the tubes and the
 * transformer take values from it. paramStored turns the two knobs into the factors that the
 * sample path multiplies by. The supply links one sample to the next: the output stage drains it,
 * and the level it then holds scales the stages on the following sample.
 */
#include "modules/power/power_01.h"

#include "dsp/filter/qelFlush.h"
#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelParamTable.h"
#include "modules/stages/qelOutputLevel.h"
#include "modules/stages/qelSampleRuns.h"
#include "modules/stages/qelStageRate.h"
#include "modules/stages/qelStageRecordDefaults.h"
#include "modules/stages/qelTubeOverride.h"
#include "modules/stages/qelTubeStageSetup.h"

#include <cmath>
#include <cstddef>

namespace {
namespace pc = qelParamCode;

// paramStored tests for kDrive alone and treats any other action as the output level, so a further
// action needs its own branch there.
enum Action : int32_t { kDrive, kOutput };

constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kPowerDrive, offsetof(power_01State, fDrive), kDrive).startsAt(3.0f),
    qelFloatRow(pc::kOutputLevel, offsetof(power_01State, fOutputLevel), kOutput).startsAt(0.0f).alsoAnswers(pc::kPowerOutput),
};

// Offsets in the tube record: voicing, dynamic bias, clip limit, clip softness, Rg, Att.
constexpr int32_t kVoicing = 28, kDynBias = 72, kClipLimit = 80, kSoftness = 84, kRg = 112, kAtt = 116;
// Both lists are laid over tube preset 1 in writeDefaults; a field not named here keeps the
// preset's value.
constexpr qelTubeOverride kInputStage[] = {{kVoicing, 5, true}, {kDynBias, 3.0f}, {kRg, 220}, {kAtt, -15}};
constexpr qelTubeOverride kTriode[] = {
    {kVoicing, 4, true}, {kDynBias, 3.0f}, {kClipLimit, 3.5f}, {kSoftness, 1.0f}, {kAtt, -5}};

// The drive as used: made safe and held to its knob's range (beyond 10 the logarithm
// below would reach zero and then negative arguments).
float driveOf(float stored) { return std::fmin(std::fmax(qelSafeFloat(stored), 0.0f), 10.0f); }

// The names pair P 0 with float and P 1 with double, as the instantiations at the end of the file
// do.
template <int P>
const char* prepareScope() {
  return P == 0 ? "power_01<float, 0>::OnPrepare" : "power_01<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
power_01<T, P>::power_01(II_miscEngineServices& engine) : Frame(engine) {
  // A virtual call made while the frame's constructor runs would not reach this override, so the
  // defaults are written from here.
  writeDefaults();
}

template <typename T, int P>
void power_01<T, P>::writeDefaults() {
  power_01State& s = this->m_state;
  s.compressor = {-48.0f, 15.0f, 250.0f};
  s.fReserved8 = 0.0f;
  s.fReserved12 = 10.0f;
  s.iReserved16 = 0;
  s.character2 = {330.0f, 3.0f, 0.5f, 0.0f, 2};
  s.character1 = {180.0f, 3.0f, 0.5f, 0.0f, 2};
  qelcTube3<float, 0>::getDefaultParams(1, s.inputStage);
  // Overrides come after the preset is loaded; the other way round the preset would overwrite
  // them.
  qelApplyTubeOverrides(s.inputStage, kInputStage);
  qelcTube3<float, 0>::getDefaultParams(1, s.triodeStage);
  qelApplyTubeOverrides(s.triodeStage, kTriode);
  qelcTube3<float, 0>::getDefaultParams(8, s.outputStage);  // "EL84 Pentode", push-pull by its defaults
  setDefaultTransformerSettings(5, &s.transformer);
  setPowerSupplyTemplate(1, &s.powerSupply);  // "Tube sagging"
  this->writeRowDefaults();
}

template <typename T, int P>
int32_t power_01<T, P>::addTweakPages(II_miscTweakPages* pages) {
  if (pages == nullptr) return 0;
  power_01State& s = this->m_state;
  pages->addTube(&s.inputStage, "Input stage", &m_inputStage, 0, 0);
  pages->nextColumn();
  pages->addBitmap("tweak_gain.png", nullptr, -1, -1);
  pages->nextColumn();
  pages->addTube(&s.triodeStage, "Triode", &m_triode, 0, 0);
  pages->nextColumn();
  pages->addTube(&s.outputStage, "Output stage", &m_outputStage, 0, 0);
  pages->nextColumn();
  pages->addGenfilter(&s.character1, &m_character1, 1, "Character", 0);
  pages->nextColumn();
  pages->addGenfilter(&s.character2, &m_character2, 1, "Character", 0);
  pages->nextColumn();
  pages->addPowerSupply(&s.powerSupply, &m_powerSupply);
  pages->addTransformer(&s.transformer);
  return 1;
}

template <typename T, int P>
void power_01<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  const power_01State& s = this->m_state;
  if (row.action == kDrive) {
    // The value is held here and the stored drive again in the output branch, so both factors see
    // the same 0..10 limits.
    const T d = static_cast<T>(driveOf(value));
    // A logarithmic taper from 0 to 1: drive 0 gives 1 - ln 6 / ln 6 = 0, drive 5 gives 1 - ln 3.5
    // / ln 6, about 0.30, and drive 10 gives 1 - ln 1 / ln 6 = 1.
    m_driveFactor = T(1) - std::log(T(5) * (T(1) - static_cast<T>(0.1f) * d) + T(1)) / std::log(T(6));
    // The drive also lowers the output: the level is applied again.
    this->reapply(pc::kPowerOutput);
    return;
  }
  // The last argument grows with the held drive, from 32 at drive 0 to 42 at drive 10, which is
  // why a drive change must also refresh this gain.
  m_outputGain = qelOutputLevelFactor<T>(value, this->heldRows().rangeOf(row.code), 32.0f + driveOf(s.fDrive));
}

template <typename T, int P>
void power_01<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  power_01State& s = this->m_state;
  const T fs = qelStageRate(static_cast<T>(this->getSampleRate()));
  m_powerSupply.prepare(fs, s.powerSupply);
  qelTubeStageParams* const records[] = {&s.inputStage, &s.triodeStage, &s.outputStage};
  II_qelcTube* const stages[] = {&m_inputStage, &m_triode, &m_outputStage};
  // Needs the prepared supply, since its dry factor goes into all three tube stages.
  qelSetupTubeStages(static_cast<float>(fs), static_cast<float>(m_powerSupply.getDryFactor()), records, stages, 3);
  for (qelcSimpleCompressor<T, P>& c : m_compressor) c.setup(fs, s.compressor, true);
  m_character2.sampleRate = fs;
  m_character2.applySettings(s.character2);
  m_character1.sampleRate = fs;
  m_character1.applySettings(s.character1);
  // Must be set before the transformer's setup, which takes it; circuit 3 alone counts as
  // single-ended.
  m_bSingleEnded = s.outputStage.iCircuit == 3;
  m_transformer.setup(fs, s.transformer, m_bSingleEnded, static_cast<float>(m_powerSupply.getInfluence()));
  // Both factors start at 0, which would silence the output, so the rows are applied once the
  // stages are ready.
  this->reapplyRows();
}

template <typename T, int P>
T power_01<T, P>::sample(T x, int c) {
  // Read once per sample, so every stage below works with the same squared level.
  const T level = m_powerSupply.getTapVoltage(0, c);
  const T e = level * level;
  const T in = qelFlush<T>(x * m_compressor[c].gainFor(x));
  const T y1 = m_inputStage.process(in, e, c);
  // At drive 0 the factor is 0 and the triode gets no signal at all.
  const T y2 = m_triode.process(y1 * m_driveFactor * static_cast<T>(0.33f), e, c);
  // The two halves get the same signal in opposite polarity.
  const T y3 = m_outputStage.processOutputStage(y2, -y2, e, c);
  // The drain follows the output stage because it depends on y3; its effect shows in the level
  // read for the next sample.
  m_powerSupply.drain(static_cast<T>(0.25) * y3, c);
  m_powerSupply.recharge(c);
  const T y4 = m_character1.processBiquad(y3, c);
  const T y5 = m_transformer.process(y4, c, e, nullptr);
  const T y6 = m_character2.processBiquad(y5, c);
  return qelFlush<T>(y6 * m_outputGain);
}

template <typename T, int P>
void power_01<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  qelProcessInRuns(block, frames, channels, [&](T x, int c) { return sample(x, c); });
}

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelTubeRecordAt(offsetof(power_01State, inputStage)),
    qelTubeRecordAt(offsetof(power_01State, triodeStage)),
    qelTubeRecordAt(offsetof(power_01State, outputStage)),
    qelFilterRecordAt(offsetof(power_01State, character1)),
    qelFilterRecordAt(offsetof(power_01State, character2)),
};
// Both spans view constexpr arrays and are themselves constant-initialized, so they are valid even
// while other static objects are being constructed.
const std::span<const qelHeldRecord> qelPower01Traits::kHeldRecords = kStageRecords;
const std::span<const qelParamRow> qelPower01Traits::kParamRows = kParams;

void power_01_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelPower01Traits>::registerModel<power_01>(cores);
}

// The header declares these two as extern templates, so the code other files link to is generated
// here.
template class power_01<float, 0>;
template class power_01<double, 1>;
