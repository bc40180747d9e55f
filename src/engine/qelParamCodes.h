#pragma once

// Parameter codes by name: the one place a module, a panel or a test takes a code
// from. Codes the stock parameter table holds are checked against it when that table
// is compiled; the rest are a module's own.

#include <cstdint>

namespace qelParamCode {

// Levels.
inline constexpr int32_t kEffectOutput = 113;  // an effect's output level, dB

// Switches a module gives its own meaning.
inline constexpr int32_t kFeature1 = 19;

// Dynamics.
inline constexpr int32_t kCompression = 110;  // the ratio r of r:1
inline constexpr int32_t kThreshold = 111;
inline constexpr int32_t kReduction = 120;  // a module's own: the gain reduction reading
inline constexpr int32_t kAttackMs = 206;
inline constexpr int32_t kReleaseMs = 207;
inline constexpr int32_t kSaturation = 208;

// The noise gate: the closed gains of bands 2 to 4 take the equaliser bands' gain codes.
inline constexpr int32_t kGateBand2Db = 16;
inline constexpr int32_t kGateBand3Db = 65;
inline constexpr int32_t kGateBand4Db = 78;
inline constexpr int32_t kGateRange = 45;    // a module's own
inline constexpr int32_t kGateNothing = 47;  // a module's own: answered, does nothing
inline constexpr int32_t kGateLearn = 48;    // a module's own: switch, on starts learning
inline constexpr int32_t kThreshold1 = 168;  // to kThreshold1 + 3
inline constexpr int32_t kGateFrequency = 172;
inline constexpr int32_t kGateGain1 = 251;  // a module's own: readings, to kGateGain1 + 3
inline constexpr int32_t kGateBusy = 255;   // a module's own: reading

// Sweeps and modulation.
inline constexpr int32_t kFromFrequency = 29;
inline constexpr int32_t kToFrequency = 30;
inline constexpr int32_t kLfoRate = 31;
inline constexpr int32_t kDelay = 140;
inline constexpr int32_t kFeedback = 142;
inline constexpr int32_t kSpeed = 143;
inline constexpr int32_t kDepth = 144;
inline constexpr int32_t kStereoWidth = 145;
inline constexpr int32_t kFilterColoring = 146;
inline constexpr int32_t kFilterAmount = 163;
inline constexpr int32_t kSineSweep = 185;  // a module's own: sine (on) or triangle sweep
inline constexpr int32_t kDepth2 = 165;
inline constexpr int32_t kFilter2Amount = 164;

// Ambience and reverb.
inline constexpr int32_t kEnhancerFrequency = 127;
inline constexpr int32_t kEnhancerDelay = 128;
inline constexpr int32_t kReverbLength = 24;
inline constexpr int32_t kReverbAmount = 162;
inline constexpr int32_t kMix = 141;
inline constexpr int32_t kMix2 = 203;

// The wah: its sweep corners take the first two equaliser bands' codes.
inline constexpr int32_t kWahMinFrequency = 11;
inline constexpr int32_t kWahMinQ = 13;
inline constexpr int32_t kWahResponse = 14;  // int: 0 low-pass, 1 band-pass, 2 high-pass
inline constexpr int32_t kWahMaxFrequency = 15;
inline constexpr int32_t kWahMaxQ = 17;
inline constexpr int32_t kWahMode = 185;  // a module's own: int, how the sweep is driven
inline constexpr int32_t kOvertones = 178;
inline constexpr int32_t kAmount = 186;
inline constexpr int32_t kWahPosition = 242;
inline constexpr int32_t kWahMix = 243;

}  // namespace qelParamCode
