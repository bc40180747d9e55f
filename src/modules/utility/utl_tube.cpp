/*
 * Scales each sample by an input factor, passes it through one tube stage and a first-order
 * high-pass, then scales it by an output factor. The factors are kept ready as gains, so the audio
 * loop never converts a level. The constructor derives them from the defaults and paramStored
 * refreshes one when its row is stored. OnPrepare sets up the stage and the filter for the current
 * sample rate before it reapplies the rows.
 */
#include "modules/utility/utl_tube.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTubeEditor.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelParamTable.h"
#include "modules/qelHeldRows.h"

#include <cstddef>
#include <iterator>
#include <span>

namespace {
namespace pc = qelParamCode;

// Carried as a row's action, which tells paramStored which factor the value belongs to.
enum Factor : int32_t { kInput, kOutput };

constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kInputLevel, offsetof(qelTubeModuleState, fInputAdjust), kInput).startsAt(0.0f),
    qelFloatRow(pc::kOutputLevel, offsetof(qelTubeModuleState, fOutputAdjust), kOutput).startsAt(-16.0f),
};

template <int P>
const char* prepareScope() {
  return P == 0 ? "utl_tube<float, 0>::OnPrepare" : "utl_tube<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
utl_tube<T, P>::utl_tube(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
  // Until the first prepare the factors follow the defaults.
  m_inputFactor = this->heldLevelGain(this->m_state.fInputAdjust, pc::kInputLevel);
  m_outputFactor = this->heldLevelGain(this->m_state.fOutputAdjust, pc::kOutputLevel);
}

template <typename T, int P>
void utl_tube<T, P>::writeDefaults() {
  qelTubeModuleState& s = this->m_state;
  // The rows cover only the two levels, so the tube record gets its defaults from the stage class.
  qelcTube3<T, P>::getDefaultParams(1, s.tubeParams);
  this->writeRowDefaults();
}

template <typename T, int P>
void utl_tube<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  qelTubeModuleState& s = this->m_state;
  const float fs = this->getSampleRate();
  static_cast<II_qelcTube&>(m_stage).setup(fs, &s.tubeParams);
  m_outputFilter.setHighpass(static_cast<T>(fs), static_cast<T>(kHighpassHz), static_cast<T>(0.5));
  // Without this, output from before the prepare would leak into the first samples after it.
  m_outputFilter.clearHistory();
  this->reapplyRows();
}

// Any action other than kInput sets the output factor, so a third row would need its own case.
template <typename T, int P>
void utl_tube<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  (row.action == kInput ? m_inputFactor : m_outputFactor) = this->heldLevelGain(value, row.code);
}

template <typename T, int P>
int32_t utl_tube<T, P>::addTweakPages(II_miscTweakPages* pages) {
  if (pages == nullptr) return 0;
  pages->addTube(&this->m_state.tubeParams, "Single tube stage", &m_stage, 0, 0);
  pages->nextColumn();
  return 1;
}

template <typename T, int P>
void utl_tube<T, P>::setupTubeTweak(II_miscTubeEditor* editor, int32_t) {
  if (editor == nullptr) return;
  II_qelcTube* const stages[] = {&m_stage};
  editor->set(&this->m_state.tubeParams, this, stages, static_cast<int32_t>(std::size(stages)), 1);
}

template <typename T, int P>
void utl_tube<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  // Factors and coefficients are read once, so the whole block runs with the same values.
  const T in = m_inputFactor, out = m_outputFactor;
  const T b0 = m_outputFilter.foGain, b1 = m_outputFilter.foZero, p = m_outputFilter.foPole;
  for (int32_t c = 0; c < channels; ++c) {
    // The high-pass runs on local copies of its history, stored back once per block.
    T yPrev = m_outputFilter.x1[c], hPrev = m_outputFilter.y1[c];
    T* x = block[c].pData;
    for (int32_t i = 0; i < frames; ++i) {
      // The input factor sits ahead of the stage and sets how hard it is driven; the output factor
      // only scales the result.
      const T y = m_stage.process(x[i] * in, T(1), c);
      // The pole term is added, not subtracted. With b0 = 0.9, b1 = -0.9, p = 0.8 and cleared
      // history, a constant 1 from the stage gives 0.9, then 0.72, and decays towards 0. The flush
      // keeps tiny values from circulating in that feedback.
      const T h = qelFlush<T>(b0 * y + b1 * yPrev + p * hPrev);
      yPrev = y;
      hPrev = h;
      x[i] = h * out;
    }
    m_outputFilter.x1[c] = yPrev;
    m_outputFilter.y1[c] = hPrev;
  }
}

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelTubeRecordAt(offsetof(qelTubeModuleState, tubeParams)),
};
const std::span<const qelHeldRecord> qelTubeModuleTraits::kHeldRecords = kStageRecords;
const std::span<const qelParamRow> qelTubeModuleTraits::kParamRows = kParams;

void utl_tube_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelTubeModuleTraits>::registerModel<utl_tube>(cores);
}

template class utl_tube<float, 0>;
template class utl_tube<double, 1>;
