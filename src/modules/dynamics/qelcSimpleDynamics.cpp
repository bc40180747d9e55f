#include "modules/dynamics/qelcSimpleDynamics.h"

#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelFiniteLaw.h"

#include <string>

namespace {

// Steady level at which the compressor's make-up gain restores the input.
constexpr float kReferenceLevel = 0.125f;

template <typename Policy, int P>
const char* prepareScope() {
  static const std::string name =
      std::string(Policy::kTypeName) + (P == 0 ? "<float, 0>::OnPrepare" : "<double, 1>::OnPrepare");
  return name.c_str();
}

// The linear factor of a stored volume; one whose factor overflows acts as its range's end.
template <typename Policy>
double volumeFactor(float stored) {
  return qelFiniteLaw(qelSafeFloat(stored), Policy::kVolumeMin, Policy::kVolumeMax,
                      [](float dB) { return static_cast<float>(qelDbToLinear(dB)); });
}

}  // namespace

template <typename T, int P, typename Policy>
qelcSimpleDynamics<T, P, Policy>::qelcSimpleDynamics(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
}

template <typename T, int P, typename Policy>
void qelcSimpleDynamics<T, P, Policy>::writeDefaults() {
  this->m_state.head.fThresholdDb = Policy::kThresholdDb;
  this->m_state.head.fCompression = Policy::kCompression;
  this->m_state.head.fTimeMs = Policy::kAttackMs;
  this->m_state.fVolume = 0.0f;
}

template <typename T, int P, typename Policy>
void qelcSimpleDynamics<T, P, Policy>::OnPrepare() {
  QEL_SCOPE((prepareScope<Policy, P>()));
  const T fs = static_cast<T>(this->getSampleRate());
  for (auto& c : m_compressor) c.setup(fs, this->m_state.head, true);
  refreshMakeup();
}

template <typename T, int P, typename Policy>
void qelcSimpleDynamics<T, P, Policy>::rebuildTables() {
  const T fs = static_cast<T>(this->getSampleRate());
  for (auto& c : m_compressor) c.setup(fs, this->m_state.head, false);
  refreshMakeup();
}

template <typename T, int P, typename Policy>
void qelcSimpleDynamics<T, P, Policy>::refreshMakeup() {
  if constexpr (Policy::kMakeupOverTableGain) {
    const double v = volumeFactor<Policy>(this->m_state.fVolume);
    const T g0 = m_compressor[0].m_lut.lookup(static_cast<T>(kReferenceLevel), 0);
    m_makeupGain = static_cast<T>(v / static_cast<double>(g0));
  } else {
    this->setFloat(Policy::kCodeVolume, qelSafeFloat(this->m_state.fVolume));
  }
}

template <typename T, int P, typename Policy>
int32_t qelcSimpleDynamics<T, P, Policy>::OnSetValue(int32_t code, float f, int32_t, bool) {
  qelSimpleDynamicsSettings& s = this->m_state;
  switch (code) {
    case kCodeCompression: {
      const float k = 100.0f * f;
      s.head.fCompression = k <= 1.0f ? 1.0f : k;
      rebuildTables();
      return 1;
    }
    case kCodeThreshold:
      s.head.fThresholdDb = f;
      rebuildTables();
      return 1;
    case kCodeAttack:
      s.head.fTimeMs = f;
      for (auto& c : m_compressor) c.setTimeMs(static_cast<T>(qelSafeFloat(f)));
      return 1;
    case Policy::kCodeVolume:
      s.fVolume = f;
      if constexpr (Policy::kMakeupOverTableGain) {
        if (m_compressor[0].m_bPrepared) refreshMakeup();
      } else {
        m_makeupGain = static_cast<T>(volumeFactor<Policy>(f));
      }
      return 1;
    default: return 0;
  }
}

template <typename T, int P, typename Policy>
int32_t qelcSimpleDynamics<T, P, Policy>::OnGetValue(int32_t code, float* f, int32_t*, bool*) {
  const qelSimpleDynamicsSettings& s = this->m_state;
  switch (code) {
    case kCodeCompression: *f = qelSafeFloat(s.head.fCompression) / 100.0f; return 1;
    case kCodeThreshold: *f = qelSafeFloat(s.head.fThresholdDb); return 1;
    case kCodeAttack: *f = qelSafeFloat(s.head.fTimeMs); return 1;
    case Policy::kCodeVolume: *f = qelSafeFloat(s.fVolume); return 1;
    case kCodeReduction:
      // A meter, not a setting: written, yet not reported as handled.
      *f = static_cast<float>(m_compressor[0].gainReductionDb());
      return 0;
    default: return 0;
  }
}

template <typename T, int P, typename Policy>
void qelcSimpleDynamics<T, P, Policy>::processBlock(Block block, int32_t frames, int32_t channels) {
  const T makeup = m_makeupGain;
  for (int c = 0; c < channels; ++c) {
    qelcSimpleCompressor<T, P>& gc = m_compressor[c];
    T* buffer = block[c].pData;
    for (int32_t n = 0; n < frames; ++n) buffer[n] = buffer[n] * gc.gainFor(buffer[n]) * makeup;
  }
}

template class qelcSimpleDynamics<float, 0, qelCompressorSimplePolicy>;
template class qelcSimpleDynamics<double, 1, qelCompressorSimplePolicy>;
template class qelcSimpleDynamics<float, 0, qelLimiterPolicy>;
template class qelcSimpleDynamics<double, 1, qelLimiterPolicy>;

void compressor_simple_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelCompressorSimplePolicy>::registerModel<compressor_simple>(cores);
}

void limiter_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelLimiterPolicy>::registerModel<limiter>(cores);
}
