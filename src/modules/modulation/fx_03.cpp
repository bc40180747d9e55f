#include "modules/modulation/fx_03.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelHeldControl.h"
#include "modules/qelParamTable.h"

#include <cstddef>
#include <cstring>

namespace {

enum Action : int32_t { kFrom, kTo, kRate, kFeedback, kDepth, kWidth, kColorGain, kShape };

namespace pc = qelParamCode;
const qelParamRow kParams[] = {
    qelFloatRow(pc::kFromFrequency, offsetof(qelPhaserSettings, fFromFrequency), kFrom),
    qelFloatRow(pc::kToFrequency, offsetof(qelPhaserSettings, fToFrequency), kTo),
    qelFloatRow(pc::kLfoRate, offsetof(qelPhaserSettings, fRate), kRate),
    qelFloatRow(pc::kFeedback, offsetof(qelPhaserSettings, fFeedback), kFeedback),
    qelFloatRow(pc::kDepth, offsetof(qelPhaserSettings, fDepth), kDepth),
    qelFloatRow(pc::kStereoWidth, offsetof(qelPhaserSettings, fStereoWidth), kWidth),
    qelFloatRow(pc::kFilterAmount, offsetof(qelPhaserSettings, colorFilter) + offsetof(qelFilterSettings, gain),
        kColorGain),
    qelSwitchRow(pc::kSineSweep, offsetof(qelPhaserSettings, iShape), kShape, qelParamStore::kZeroWhenOn),
};

template <int P>
const char* prepareScope() {
  return P == 0 ? "fx_03<float, 0>::OnPrepare" : "fx_03<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
fx_03<T, P>::fx_03(II_miscEngineServices& engine) : Frame(engine) {
  std::memset(&this->m_state, 0, sizeof this->m_state);
  writeDefaults();
}

template <typename T, int P>
void fx_03<T, P>::writeDefaults() {
  qelPhaserSettings& s = this->m_state.phaser;
  s.fFromFrequency = 150.0f;
  s.fToFrequency = 1500.0f;
  s.fRate = 1.0f;
  s.fFeedback = 5.0f;
  s.fDepth = 7.0f;
  s.fStereoWidth = 5.0f;
  s.iLinearSweep = QEL_SWITCH_ON;
  s.iShape = 0;
  s.fPreDelay = 0.0f;
  s.colorFilter = {500.0f, 0.0f, 0.35f, 0.0f, 3};
}

template <typename T, int P>
void fx_03<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  // The colour filter's gain as its control sets it; the record keeps what it holds.
  qelPhaserSettings held = this->m_state.phaser;
  held.colorFilter.gain = qelHeldControl(held.colorFilter.gain, pc::kFilterAmount);
  m_phaser.applySettings(static_cast<T>(this->getSampleRate()), &held);
}

template <typename T, int P>
void fx_03<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  m_phaser.syncStereoPhase(channels);
  for (int32_t c = 0; c < channels; ++c) {
    T* x = block[c].pData;
    for (int32_t n = 0; n < frames; ++n) x[n] = m_phaser.processSwept(x[n], c);
  }
}

template <typename T, int P>
int32_t fx_03<T, P>::OnSetValue(int32_t code, float value, int32_t, bool boolValue) {
  const qelParamRow* row = qelFindParam(kParams, code);
  if (row == nullptr) return 0;
  qelPhaserSettings& s = this->m_state.phaser;
  qelStoreParam(&s, *row, 0, value, boolValue);
  const auto v = static_cast<T>(qelSafeFloat(value));
  switch (row->action) {
    case kFrom: m_phaser.setFromFrequency(v, true); break;
    case kTo: m_phaser.setToFrequency(v, true); break;
    case kRate: m_phaser.setRate(v); break;
    case kFeedback: m_phaser.setFeedback(v); break;
    case kDepth: m_phaser.setDepth(v); break;
    case kWidth: m_phaser.setStereoWidth(v); break;
    case kColorGain: m_phaser.setFilterGain(static_cast<T>(qelHeldControl(value, code))); break;
    default: m_phaser.setShape(s.iShape, true); break;
  }
  return 1;
}

template <typename T, int P>
int32_t fx_03<T, P>::OnGetValue(int32_t code, float* value, int32_t*, bool* boolValue) {
  return qelGetParam(kParams, &this->m_state.phaser, code, 0, value, boolValue);
}

template <typename T, int P>
int32_t fx_03<T, P>::addTweakPages(II_miscTweakPages* pages) {
  pages->addGenfilter(&this->m_state.phaser.colorFilter, &m_phaser.m_filter, 1, "Color", kColorPageOptions);
  return 1;
}

template class fx_03<float, 0>;
template class fx_03<double, 1>;

void fx_03_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelFx03Traits>::registerModel<fx_03>(cores);
}
