#include "modules/modulation/fx_03.h"

#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"

#include <cstring>

namespace {

constexpr int32_t kCodeFrom = 29;
constexpr int32_t kCodeTo = 30;
constexpr int32_t kCodeRate = 31;
constexpr int32_t kCodeFeedback = 142;
constexpr int32_t kCodeDepth = 144;
constexpr int32_t kCodeWidth = 145;
constexpr int32_t kCodeColorGain = 163;
constexpr int32_t kCodeSine = 185;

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
  m_phaser.applySettings(static_cast<T>(this->getSampleRate()), &this->m_state.phaser);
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
  qelPhaserSettings& s = this->m_state.phaser;
  const auto v = static_cast<T>(qelSafeFloat(value));
  switch (code) {
    case kCodeFrom: s.fFromFrequency = value; m_phaser.setFromFrequency(v, true); return 1;
    case kCodeTo: s.fToFrequency = value; m_phaser.setToFrequency(v, true); return 1;
    case kCodeRate: s.fRate = value; m_phaser.setRate(v); return 1;
    case kCodeFeedback: s.fFeedback = value; m_phaser.setFeedback(v); return 1;
    case kCodeDepth: s.fDepth = value; m_phaser.setDepth(v); return 1;
    case kCodeWidth: s.fStereoWidth = value; m_phaser.setStereoWidth(v); return 1;
    case kCodeColorGain:
      s.colorFilter.gain = value;
      m_phaser.setFilterGain(static_cast<T>(value));
      return 1;
    case kCodeSine:
      s.iShape = boolValue ? 0 : 1;
      m_phaser.setShape(s.iShape, true);
      return 1;
    default: return 0;
  }
}

template <typename T, int P>
int32_t fx_03<T, P>::OnGetValue(int32_t code, float* value, int32_t*, bool* boolValue) {
  const qelPhaserSettings& s = this->m_state.phaser;
  switch (code) {
    case kCodeFrom: *value = qelSafeFloat(s.fFromFrequency); return 1;
    case kCodeTo: *value = qelSafeFloat(s.fToFrequency); return 1;
    case kCodeRate: *value = qelSafeFloat(s.fRate); return 1;
    case kCodeFeedback: *value = qelSafeFloat(s.fFeedback); return 1;
    case kCodeDepth: *value = qelSafeFloat(s.fDepth); return 1;
    case kCodeWidth: *value = qelSafeFloat(s.fStereoWidth); return 1;
    case kCodeColorGain: *value = qelSafeFloat(s.colorFilter.gain); return 1;
    case kCodeSine: *boolValue = s.iShape == 0; return 1;
    default: return 0;
  }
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
