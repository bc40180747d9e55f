#pragma once

// The controls both RMS compressors share: codes, the ratio's floor and the reading.

#include "dsp/compressor/qelCompressorRMS.h"
#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"

#include <algorithm>
#include <cstdint>

inline constexpr int32_t kQelRmsCodeRatio = qelParamCode::kCompression;
inline constexpr int32_t kQelRmsCodeThreshold = qelParamCode::kThreshold;
inline constexpr int32_t kQelRmsCodeOutput = qelParamCode::kEffectOutput;
inline constexpr int32_t kQelRmsCodeReduction = qelParamCode::kReduction;
inline constexpr int32_t kQelRmsCodeAttack = qelParamCode::kAttackMs;
inline constexpr int32_t kQelRmsCodeRelease = qelParamCode::kReleaseMs;

// The slope of a stored ratio: 1 / r, a ratio not above 0.01 (or not a number) taken as 0.01.
template <typename T>
T qelRmsSlope(float ratio) {
  const float r = qelSafeFloat(ratio);
  return T(1) / static_cast<T>(r > 0.01f ? r : 0.01f);
}

// Applies one of the four detector codes to the core; false for any other code.
template <typename T, int P>
bool qelApplyRmsCode(qelCompressorRMS<T, P>& core, int32_t code, float value) {
  const T v = static_cast<T>(qelSafeFloat(value));
  switch (code) {
    case kQelRmsCodeAttack: core.setAttack(v); return true;
    case kQelRmsCodeRelease: core.setRelease(v); return true;
    case kQelRmsCodeThreshold: core.setThreshold(v); return true;
    case kQelRmsCodeRatio: core.setSlope(qelRmsSlope<T>(value)); return true;
    default: return false;
  }
}

// Configures the core from stored settings in the order both modules use, then silence.
template <typename T, int P>
void qelPrepareRmsCore(qelCompressorRMS<T, P>& core, float rate, float attack, float release, float ratio,
                       float threshold) {
  core.setSampleRate(static_cast<T>(rate));
  qelApplyRmsCode(core, kQelRmsCodeAttack, attack);
  qelApplyRmsCode(core, kQelRmsCodeRelease, release);
  qelApplyRmsCode(core, kQelRmsCodeRatio, ratio);
  qelApplyRmsCode(core, kQelRmsCodeThreshold, threshold);
  core.resetState();
}
