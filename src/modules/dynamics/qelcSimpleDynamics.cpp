#include "modules/dynamics/qelcSimpleDynamics.h"

#include "engine/qelStockParameterTable.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelHeldRows.h"
#include "modules/qelParamTable.h"

#include <cstddef>
#include <string>

namespace {

enum Action : int32_t { kCompressionK, kKnee, kSmoothing, kMakeup };

// The compression is kept a hundred times the knob, and never below 1: the gain law is
// defined from 1 up, so a set of anything up to 0.01 keeps 1. The volume's code is the
// policy's.
namespace pc = qelParamCode;
using Settings = qelSimpleDynamicsSettings;
constexpr size_t kHead = offsetof(Settings, head);
constexpr float kCompressionPerKnob = 100.0f;
constexpr float kLeastCompression = 1.0f;

// A type whose default compression lies above the knob's top (the limiter's hard knee)
// takes the compression up to that default.
template <typename Policy>
qelParamRow compressionRow() {
  const float start = Policy::kCompression / kCompressionPerKnob;
  const qelParamRow row = qelFloatRow(pc::kCompression, kHead + offsetof(qelSimpleCompressorSettings, fCompression),
                                      kCompressionK, qelParamStore::kScaled, kCompressionPerKnob)
                              .startsAt(start)
                              .storesAtLeast(kLeastCompression);
  const qelStockParameterRange knob = qelStockRangeOf(pc::kCompression);
  if (start > knob.fMax)
    return row.ownRange(knob.fMin, start, "the type's hard knee lies above the knob's top; the gain law takes it");
  return row;
}

template <typename Policy>
const qelParamRow kParams[] = {
    compressionRow<Policy>(),
    qelFloatRow(pc::kThreshold, kHead + offsetof(qelSimpleCompressorSettings, fThresholdDb), kKnee)
        .startsAt(Policy::kThresholdDb),
    qelFloatRow(pc::kAttackSpeedMs, kHead + offsetof(qelSimpleCompressorSettings, fTimeMs), kSmoothing)
        .startsAt(Policy::kAttackMs),
    qelFloatRow(Policy::kCodeVolume, offsetof(Settings, fVolume), kMakeup).startsAt(0.0f),
};

// Steady level at which the compressor's make-up gain restores the input.
constexpr float kReferenceLevel = 0.125f;

template <typename Policy, int P>
const char* prepareScope() {
  static const std::string name =
      std::string(Policy::kTypeName) + (P == 0 ? "<float, 0>::OnPrepare" : "<double, 1>::OnPrepare");
  return name.c_str();
}

// The detector's record as the tables are built from it: the threshold and the compression
// held to the ranges their rows describe (the compression in the form the record keeps it,
// from the least compression a set stores up).
qelSimpleCompressorSettings heldHead(const qelSimpleCompressorSettings& stored, const qelHeldRows& held) {
  qelSimpleCompressorSettings s = stored;
  s.fThresholdDb = held.control(s.fThresholdDb, pc::kThreshold);
  s.fCompression = held.stored(s.fCompression, pc::kCompression);
  return s;
}

}  // namespace

template <typename T, int P, typename Policy>
qelcSimpleDynamics<T, P, Policy>::qelcSimpleDynamics(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
}

template <typename T, int P, typename Policy>
void qelcSimpleDynamics<T, P, Policy>::writeDefaults() {
  this->writeRowDefaults();
}

template <typename T, int P, typename Policy>
void qelcSimpleDynamics<T, P, Policy>::OnPrepare() {
  QEL_SCOPE((prepareScope<Policy, P>()));
  const T fs = static_cast<T>(this->getSampleRate());
  const qelSimpleCompressorSettings head = heldHead(this->m_state.head, this->heldRows());
  for (auto& c : m_compressor) c.setup(fs, head, true);
  refreshMakeup();
}

template <typename T, int P, typename Policy>
void qelcSimpleDynamics<T, P, Policy>::rebuildTables() {
  const T fs = static_cast<T>(this->getSampleRate());
  const qelSimpleCompressorSettings head = heldHead(this->m_state.head, this->heldRows());
  for (auto& c : m_compressor) c.setup(fs, head, false);
  refreshMakeup();
}

template <typename T, int P, typename Policy>
void qelcSimpleDynamics<T, P, Policy>::refreshMakeup() {
  if constexpr (Policy::kMakeupOverTableGain) {
    const double v = this->heldLevelGainSingle(this->m_state.fVolume, Policy::kCodeVolume);
    const T g0 = m_compressor[0].m_lut.lookup(static_cast<T>(kReferenceLevel), 0);
    m_makeupGain = static_cast<T>(v / static_cast<double>(g0));
  } else {
    this->reapply(Policy::kCodeVolume);
  }
}

template <typename T, int P, typename Policy>
void qelcSimpleDynamics<T, P, Policy>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  switch (row.action) {
    case kCompressionK:
    case kKnee: rebuildTables(); break;
    case kSmoothing:
      for (auto& c : m_compressor) c.setTimeMs(static_cast<T>(qelSafeFloat(value)));
      break;
    default:
      if constexpr (Policy::kMakeupOverTableGain) {
        if (m_compressor[0].m_bPrepared) refreshMakeup();
      } else {
        m_makeupGain = static_cast<T>(this->heldLevelGainSingle(value, Policy::kCodeVolume));
      }
      break;
  }
}

template <typename T, int P, typename Policy>
int32_t qelcSimpleDynamics<T, P, Policy>::getOtherValue(int32_t code, float* value, int32_t*, bool*) {
  if (code == pc::kReduction) {
    // A meter, not a setting: written, yet not reported as handled.
    *value = static_cast<float>(m_compressor[0].gainReductionDb());
  }
  return 0;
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

const std::span<const qelParamRow> qelCompressorSimplePolicy::kParamRows = kParams<qelCompressorSimplePolicy>;
const std::span<const qelParamRow> qelLimiterPolicy::kParamRows = kParams<qelLimiterPolicy>;

void compressor_simple_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelCompressorSimplePolicy>::registerModel<compressor_simple>(cores);
}

void limiter_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelLimiterPolicy>::registerModel<limiter>(cores);
}
