/*
 * Runs the power stage alone on the line's shared record. Construction writes the defaults;
 * OnPrepare sets up the supply, the signal input and output and the power section, then replays
 * the stored knobs. A sample passes through input shaping, the power section and output shaping
 * before the output factor scales it. The supply is shared state: sample() reads two of its taps,
 * then hands it to the power section together with those readings.
 */
#include "modules/tarn/power_brennixTarn.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelParamTable.h"
#include "modules/stages/qelOutputLevel.h"
#include "modules/stages/qelSampleRuns.h"
#include "modules/stages/qelStageRate.h"
#include "modules/tarn/qelTarnDefaults.h"

#include <cstddef>

namespace {
namespace pc = qelParamCode;

// Each row in kParams carries one of these and paramStored switches on it, so a new knob needs a
// value here, a row and a case.
enum Action : int32_t { kOutput, kPresence, kResonance };

using S = amp_brennixTarnState;

constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kOutputLevel, offsetof(S, fOutputAdjust), kOutput).startsAt(0.0f).alsoAnswers(pc::kPowerOutput),
    qelFloatRow(pc::kAmpPresence, offsetof(S, fPresence), kPresence).startsAt(5.0f),
    qelFloatRow(pc::kAmpResonance, offsetof(S, fResonance), kResonance).startsAt(10.0f),
};

// The output level at which the output factor is 1.
constexpr float kUnityLevelDb = 30.0f;
// Goes to the power section with the record's feedback coefficient. The amplifier's prepare uses
// the same number, so changing one alone makes the feedback of the two models differ.
constexpr double kNfbNormaliser = 4.02;
constexpr qelPresenceParts kPresenceParts = {4700, 39000, 10000, 1.33e-7, 1000000, 1e-8};

template <int P>
const char* prepareScope() {
  return P == 0 ? "power_brennixTarn<float, 0>::OnPrepare" : "power_brennixTarn<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
power_brennixTarn<T, P>::power_brennixTarn(II_miscEngineServices& engine) : Frame(engine), m_power(kPresenceParts) {
  // Inside this constructor the virtual call resolves to this class's version, even when a derived
  // class overrides it.
  writeDefaults();
}

template <typename T, int P>
void power_brennixTarn<T, P>::writeDefaults() {
  qelWriteTarnDefaults(this->m_state, kTarnPowerVariant, this->paramRows());
}

template <typename T, int P>
int32_t power_brennixTarn<T, P>::addTweakPages(II_miscTweakPages* pages) {
  if (pages == nullptr) return 0;
  amp_brennixTarnState& s = this->m_state;
  m_power.addPages(pages, s, &s.fNfbCoefficient, &m_powerSupply, &m_signalIO);
  return 1;
}

template <typename T, int P>
void power_brennixTarn<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  const T q = static_cast<T>(qelSafeFloat(value));
  switch (row.action) {
    case kOutput: m_outputGain = qelOutputLevelFactor<T>(value, this->heldRows().rangeOf(row.code), kUnityLevelDb); break;
    case kPresence: m_power.setPresence(q); break;
    case kResonance: m_power.setResonance(q); break;
  }
}

template <typename T, int P>
void power_brennixTarn<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  amp_brennixTarnState& s = this->m_state;
  const T fs = qelStageRate(static_cast<T>(this->getSampleRate()));
  // The supply is prepared first because the power section's prepare takes it as an argument. The
  // knobs are replayed last, so presence and resonance reach a network already set up for this
  // rate.
  m_powerSupply.prepare(fs, s.powerSupply);
  m_signalIO.prepare(fs, s.signalIO);
  // Only the power stages' records are this model's; the preamp's stay as stored.
  m_power.prepare(fs, {&s.tubeLtpPositive, &s.tubeLtpNegative, &s.tubeOutput, &s.transformer}, m_powerSupply,
                  s.fNfbCoefficient, kNfbNormaliser);
  this->reapplyRows();
}

template <typename T, int P>
T power_brennixTarn<T, P>::sample(T x, int c) {
  // Fixed drive scaling: a shaped input of 0.1 enters the power section as 0.3.
  const T u = T(3) * m_signalIO.processInput(x, c);
  const T s = m_powerSupply.getTapVoltage(0, c);  // the level before this sample's sag
  const T a = m_powerSupply.getTapVoltage(1, c);
  // The final true stands where the amplifier passes its line's fullRate flag, the setting that
  // has presence in the loop.
  const T y = m_power.process(u, a, s, c, m_powerSupply, true);
  return m_signalIO.processOutput(y, c) * m_outputGain;
}

template <typename T, int P>
void power_brennixTarn<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  qelProcessInRuns(block, frames, channels, [&](T x, int c) { return sample(x, c); });
}

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelTubeRecordAt(offsetof(amp_brennixTarnState, tubeLtpPositive)),
    qelTubeRecordAt(offsetof(amp_brennixTarnState, tubeLtpNegative)),
    qelTubeRecordAt(offsetof(amp_brennixTarnState, tubeOutput)),
    qelSignalIOFilterRecordsAt(offsetof(amp_brennixTarnState, signalIO)),
};
// A span owns nothing; the arrays behind these two have static storage, so the views stay valid.
const std::span<const qelHeldRecord> qelTarnPowerTraits::kHeldRecords = kStageRecords;
const std::span<const qelParamRow> qelTarnPowerTraits::kParamRows = kParams;

void power_brennixTarn_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelTarnPowerTraits>::registerModel<power_brennixTarn>(cores);
}

template class power_brennixTarn<float, 0>;
template class power_brennixTarn<double, 1>;
