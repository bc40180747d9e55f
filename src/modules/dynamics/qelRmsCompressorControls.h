#pragma once

// The controls both RMS compressors share: the detector's codes, the ratio's floor. The
// threshold and the ratio are held to the ranges their rows describe (the model's
// qelHeldRows).

#include "dsp/compressor/qelCompressorRMS.h"
#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "modules/qelHeldRows.h"

#include <algorithm>
#include <cstdint>

// The slope of a stored ratio: 1 / r, the ratio held to its control's range and one not above
// 0.01 taken as 0.01.
template <typename T>
T qelRmsSlope(float ratio, const qelHeldRows& held) {
  const float r = held.control(ratio, qelParamCode::kCompression);
  return T(1) / static_cast<T>(r > 0.01f ? r : 0.01f);
}

// Applies one of the four detector codes to the core; false for any other code.
template <typename T, int P>
bool qelApplyRmsCode(qelCompressorRMS<T, P>& core, const qelHeldRows& held, int32_t code, float value) {
  const T v = static_cast<T>(qelSafeFloat(value));
  switch (code) {
    case qelParamCode::kAttackMs: core.setAttack(v); return true;
    case qelParamCode::kReleaseMs: core.setRelease(v); return true;
    case qelParamCode::kThreshold: core.setThreshold(static_cast<T>(held.control(value, code))); return true;
    case qelParamCode::kCompression: core.setSlope(qelRmsSlope<T>(value, held)); return true;
    default: return false;
  }
}

// Configures the core from stored settings in the order both modules use, then silence.
template <typename T, int P>
void qelPrepareRmsCore(qelCompressorRMS<T, P>& core, const qelHeldRows& held, float rate, float attack,
                       float release, float ratio, float threshold) {
  core.setSampleRate(static_cast<T>(rate));
  qelApplyRmsCode(core, held, qelParamCode::kAttackMs, attack);
  qelApplyRmsCode(core, held, qelParamCode::kReleaseMs, release);
  qelApplyRmsCode(core, held, qelParamCode::kCompression, ratio);
  qelApplyRmsCode(core, held, qelParamCode::kThreshold, threshold);
  core.resetState();
}

// The gain-reduction meter's code: writes the core's reading and says so. The getter still
// answers "not handled" for it, as the meter has always read it.
template <typename T, int P>
bool qelReadRmsReduction(qelCompressorRMS<T, P>& core, int32_t code, float* value) {
  if (code != qelParamCode::kReduction) return false;
  *value = static_cast<float>(core.getReductionReading());
  return true;
}
