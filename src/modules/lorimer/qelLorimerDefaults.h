#pragma once

// The default writer of the Lorimer record, shared by the amplifier, the preamp and
// the power amp, which differ only in the input level. It writes the named fields only:
// bytes it does not name keep what they held. The knobs' defaults are the model's rows'
// (.startsAt), written through them; the record's knobs the model has no row for take the
// amplifier's rows'.

#include "modules/lorimer/qelLorimerParams.h"
#include "modules/qelParamTable.h"

#include <span>

inline constexpr float kLorimerInputLevel = 0.17f;       // amplifier and preamp
inline constexpr float kLorimerPowerInputLevel = 10.0f;  // power amp

// The output levels (dB) at which the output factor is 1.
inline constexpr float kLorimerAmpUnityDb = 20.0f;
inline constexpr float kLorimerPreUnityDb = 44.0f;
inline constexpr float kLorimerPowerUnityDb = 20.0f;

void qelWriteLorimerDefaults(qelLorimerParams& params, float inputLevel, std::span<const qelParamRow> modelRows);
