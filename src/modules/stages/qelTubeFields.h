#pragma once

// Byte offsets of the tube-record fields that the models' default tables override, and
// the tube types they start from.

#include <cstdint>

namespace qelTubeField {

inline constexpr int32_t kCoupling = 24, kSupply = 40, kBiasClass = 56, kCircuit = 60, kDynBias = 72,
                         kTrebleBoost = 76, kClipSoftness = 84, kRk = 88, kCk = 92, kRp = 96, kRg = 112,
                         kAttenuation = 116, kNoCathodeCap = 124, kUnityGain = 144;

inline constexpr int32_t kTriode12AX7 = 1;   // "12AX7 / ECC83 Triode (Syl)"
inline constexpr int32_t kPentodeEL34 = 15;  // "EL34 Pentode"

}  // namespace qelTubeField
