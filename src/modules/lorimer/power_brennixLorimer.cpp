/*
 * Runs the Lorimer output section as a model of its own, with the output level as its one control.
 * The constructor writes the defaults of the line's record, OnPrepare sets up the supply, the
 * driver, the output stage and the transformer from it, and processBlock then sends the samples
 * through the path one by one. paramStored turns the stored level into m_outputFactor, the last
 * multiplication on that path. OnPrepare has to run before audio, since the tubes and the
 * transformer are set up nowhere else.
 */
#include "modules/lorimer/power_brennixLorimer.h"

#include "dsp/filter/qelFlush.h"
#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/lorimer/qelLorimerDefaults.h"
#include "modules/qelParamTable.h"
#include "modules/stages/qelOutputLevel.h"
#include "modules/stages/qelSampleRuns.h"
#include "modules/stages/qelStageRate.h"

#include <cstddef>

namespace {
namespace pc = qelParamCode;

// The action is 0 because paramStored serves this single row and never looks at it; a second row
// would need a switch there.
constexpr qelParamRow kParams[] = {qelFloatRow(pc::kPowerOutput, offsetof(qelLorimerParams, outputLevel), 0).startsAt(0.0f)};

template <int P>
const char* prepareScope() {
  return P == 0 ? "power_brennixLorimer<float, 0>::OnPrepare" : "power_brennixLorimer<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
power_brennixLorimer<T, P>::power_brennixLorimer(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
}

template <typename T, int P>
void power_brennixLorimer<T, P>::writeDefaults() {
  qelWriteLorimerDefaults(this->m_state, kLorimerPowerInputLevel, this->paramRows());
}

template <typename T, int P>
int32_t power_brennixLorimer<T, P>::addTweakPages(II_miscTweakPages* pages) {
  if (pages == nullptr) return 0;
  qelLorimerParams& s = this->m_state;
  pages->addTube(&s.tubeV3B, "Driver stage V3B", &m_tubeDriver, 0, 0);
  pages->nextColumn();
  pages->nextColumn();
  pages->addTube(&s.tubeOutput, "Output stage", &m_tubeOutput, 0, 0);
  pages->nextColumn();
  m_power.addTweakPages(pages, s.powerSupply, s.transformer, &s.nfbAmount, s.signalIO);
  return 1;
}

template <typename T, int P>
void power_brennixLorimer<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  m_outputFactor = qelOutputLevelFactor<T>(value, this->heldRows().rangeOf(row.code), kLorimerPowerUnityDb);
}

template <typename T, int P>
void power_brennixLorimer<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  qelLorimerParams& s = this->m_state;
  const float fs = qelStageRate(this->getSampleRate());
  m_power.prepare(static_cast<T>(fs), s.signalIO, s.powerSupply);
  // All seven records are coupled although two tubes run here, and this happens before setup takes
  // the driver's and the output stage's records.
  m_power.coupleTubes({&s.tubeV1A, &s.tubeV1B, &s.tubeV2A, &s.tubeV2B, &s.tubeV3A, &s.tubeV3B, &s.tubeOutput});
  static_cast<II_qelcTube&>(m_tubeDriver).setup(fs, &s.tubeV3B);
  static_cast<II_qelcTube&>(m_tubeOutput).setup(fs, &s.tubeOutput);
  m_power.prepareTransformer(static_cast<T>(fs), s.transformer);
  // The spring reverb record is kept for the amplifier and preamp; this model never
  // plays it, so it reads no impulse.
  this->reapplyRows();
}

template <typename T, int P>
T power_brennixLorimer<T, P>::sample(T x, int c) {
  const T a = m_power.input(x, c);
  const typename qelcPowerSection<T, P>::Taps supply = m_power.taps(c);
  const T u = T(10) * a;
  // Only the driver's input is flushed; the split below takes u as it is. The amplifier runs V3B
  // on tap2 through process2x, while here it runs on tap3 through process.
  const T v = m_tubeDriver.process(qelFlush<T>(u), supply.tap3, c);
  // With u = 1 and v = -2 the split is 0.068 + 1.864 = 1.932. The f suffixes matter in the double
  // engine, where 0.068f widened differs slightly from 0.068.
  const T split = static_cast<T>(0.068f) * u - static_cast<T>(0.932f) * v;
  const T o = static_cast<T>(0.25) * m_tubeOutput.processOutputStage(v, split, supply.level, c);
  T open = T(0);  // the feedback tap goes nowhere: the loop is open
  return m_power.output(o, c, supply.level, open, T(0)) * m_outputFactor;
}

template <typename T, int P>
void power_brennixLorimer<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  qelProcessInRuns(block, frames, channels, [&](T x, int c) { return sample(x, c); });
}

const std::span<const qelHeldRecord> qelLorimerPowerTraits::kHeldRecords = kQelLorimerStageRecords;
const std::span<const qelParamRow> qelLorimerPowerTraits::kParamRows = kParams;

void power_brennixLorimer_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelLorimerPowerTraits>::registerModel<power_brennixLorimer>(cores);
}

template class power_brennixLorimer<float, 0>;
template class power_brennixLorimer<double, 1>;
