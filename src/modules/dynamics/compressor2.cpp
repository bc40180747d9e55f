/*
 * Applies one RMS-derived gain to a mono or stereo block, followed by an output level. Parameter
 * changes reach paramStored, which sends each one by its row's action either to the output gain or
 * to the detector core. OnPrepare sets up the core for the sample rate before the rows are
 * reapplied to it. processBlock then reads the finished output gain and advances the core once per
 * frame.
 */
#include "modules/dynamics/compressor2.h"

#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/dynamics/qelRmsCompressorControls.h"
#include "modules/qelHeldControl.h"
#include "modules/qelParamTable.h"

#include <cstddef>

namespace {

// Carried by each row as its action, so paramStored can route by group instead of listing codes.
enum Action : int32_t { kDetector, kOutput };

namespace pc = qelParamCode;
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kAttackMs, offsetof(qelCompressor2State, attack), kDetector).startsAt(10.0f),
    qelFloatRow(pc::kReleaseMs, offsetof(qelCompressor2State, release), kDetector).startsAt(100.0f),
    qelFloatRow(pc::kThreshold, offsetof(qelCompressor2State, threshold), kDetector).startsAt(-24.0f),
    qelFloatRow(pc::kCompression, offsetof(qelCompressor2State, ratio), kDetector).startsAt(4.0f),
    qelFloatRow(pc::kEffectOutput, offsetof(qelCompressor2State, outputLevel), kOutput).startsAt(0.0f),
};

}  // namespace

template <typename T, int P>
compressor2<T, P>::compressor2(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
}

template <typename T, int P>
void compressor2<T, P>::writeDefaults() {
  this->writeRowDefaults();
}

template <typename T, int P>
void compressor2<T, P>::OnPrepare() {
  QEL_SCOPE(P == 0 ? "compressor2<float, 0>::OnPrepare" : "compressor2<double, 1>::OnPrepare");
  const qelCompressor2State& b = this->m_state;
  qelPrepareRmsCore(m_compressor, this->heldRows(), this->getSampleRate(), b.attack, b.release, b.ratio, b.threshold);
  // Comes after the core's preparation, so the rows act on a core that already has this sample
  // rate.
  this->reapplyRows();
}

template <typename T, int P>
void compressor2<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  if (row.action == kOutput) {
    m_outputGain = static_cast<T>(this->heldLevelGainSingle(value, row.code));
  } else {
    qelApplyRmsCode(m_compressor, this->heldRows(), row.code, value);
  }
}

template <typename T, int P>
int32_t compressor2<T, P>::getOtherValue(int32_t code, float* value, int32_t*, bool*) {
  qelReadRmsReduction(m_compressor, code, value);
  return 0;
}

template <typename T, int P>
void compressor2<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  const T out = m_outputGain;
  T* a = block[0].pData;
  if (channels == 1) {
    for (int32_t n = 0; n < frames; ++n) {
      const T x = a[n];
      // The single sample is passed as both detector inputs, so mono runs through the same
      // computeGain call as stereo.
      a[n] = x * m_compressor.computeGain(x, x) * out;
    }
    return;
  }
  T* b = block[1].pData;
  for (int32_t n = 0; n < frames; ++n) {
    // Both samples are read before either is overwritten. Sharing one gain keeps the stereo
    // balance: a peak in one channel turns both down by the same factor.
    const T g = m_compressor.computeGain(a[n], b[n]);
    a[n] = a[n] * g * out;
    b[n] = b[n] * g * out;
  }
}

template class compressor2<float, 0>;
template class compressor2<double, 1>;

const std::span<const qelParamRow> qelCompressor2Traits::kParamRows = kParams;

void compressor2_register(std::vector<MODULE_CORE_INFO>& cores) {
  compressor2<float, 0>::template registerModel<compressor2>(cores);
}
