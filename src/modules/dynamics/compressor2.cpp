#include "modules/dynamics/compressor2.h"

#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/dynamics/qelRmsCompressorControls.h"
#include "modules/qelFiniteLaw.h"

#include <cstring>

template <typename T, int P>
compressor2<T, P>::compressor2(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
}

template <typename T, int P>
void compressor2<T, P>::writeDefaults() {
  qelCompressor2Block& b = this->m_state;
  b.attack = 10.0f;
  b.release = 100.0f;
  b.threshold = -24.0f;
  b.ratio = 4.0f;
  b.outputLevel = 0.0f;
}

template <typename T, int P>
void compressor2<T, P>::OnPrepare() {
  QEL_SCOPE(P == 0 ? "compressor2<float, 0>::OnPrepare" : "compressor2<double, 1>::OnPrepare");
  const qelCompressor2Block& b = this->m_state;
  qelPrepareRmsCore(m_compressor, this->getSampleRate(), b.attack, b.release, b.ratio, b.threshold);
  this->setFloat(kQelRmsCodeOutput, qelSafeFloat(b.outputLevel));
}

template <typename T, int P>
int32_t compressor2<T, P>::OnSetValue(int32_t code, float value, int32_t, bool) {
  qelCompressor2Block& b = this->m_state;
  switch (code) {
    case kQelRmsCodeAttack: b.attack = value; break;
    case kQelRmsCodeRelease: b.release = value; break;
    case kQelRmsCodeThreshold: b.threshold = value; break;
    case kQelRmsCodeRatio: b.ratio = value; break;
    case kQelRmsCodeOutput:
      b.outputLevel = value;
      // A level whose factor overflows sounds at the end of the control's range.
      m_outputGain = static_cast<T>(qelFiniteLaw(qelSafeFloat(value), -16.0f, 16.0f, [](float v) {
        return static_cast<float>(qelDbToLinear(v));
      }));
      return 1;
    default: return 0;
  }
  qelApplyRmsCode(m_compressor, code, value);
  return 1;
}

template <typename T, int P>
int32_t compressor2<T, P>::OnGetValue(int32_t code, float* value, int32_t*, bool*) {
  const qelCompressor2Block& b = this->m_state;
  switch (code) {
    case kQelRmsCodeAttack: *value = qelSafeFloat(b.attack); return 1;
    case kQelRmsCodeRelease: *value = qelSafeFloat(b.release); return 1;
    case kQelRmsCodeThreshold: *value = qelSafeFloat(b.threshold); return 1;
    case kQelRmsCodeRatio: *value = qelSafeFloat(b.ratio); return 1;
    case kQelRmsCodeOutput: *value = qelSafeFloat(b.outputLevel); return 1;
    case kQelRmsCodeReduction:
      // The meter's reading is written, and the code still answers "not handled".
      *value = static_cast<float>(m_compressor.getReductionReading());
      return 0;
    default: return 0;
  }
}

template <typename T, int P>
void compressor2<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  const T out = m_outputGain;
  T* a = block[0].pData;
  if (channels == 1) {
    for (int32_t n = 0; n < frames; ++n) {
      const T x = a[n];
      a[n] = x * m_compressor.computeGain(x, x) * out;
    }
    return;
  }
  T* b = block[1].pData;
  for (int32_t n = 0; n < frames; ++n) {
    const T g = m_compressor.computeGain(a[n], b[n]);
    a[n] = a[n] * g * out;
    b[n] = b[n] * g * out;
  }
}

template class compressor2<float, 0>;
template class compressor2<double, 1>;

void compressor2_register(std::vector<MODULE_CORE_INFO>& cores) {
  compressor2<float, 0>::template registerModel<compressor2>(cores);
}
