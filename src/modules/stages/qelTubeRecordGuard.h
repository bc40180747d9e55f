#pragma once

// Holds, in a model's view of its record, the tube-record values that no editor can set (a
// preset file may hold anything): the fields the tube editor has a slider for are held to
// that slider's range. A supply of 0 V or less takes the tube type's own; a grid resistor
// of 0 is none and stays; the plate load is held to the range of the tube's kind, as the
// stage reads the type. A value the stage's setup repairs by its own rule plays as that
// rule gives it (qelTubeSetupRepairs.h): a bias-shift corner it cannot use takes the stage's
// corner here, a resistance it replaces by the tube type's own is left to it. Non-finite
// values are left to the stage's own safe reading. Inside a model's prepare step the holds
// are noted as such (qelPrepareHolds.h), so the stored record keeps what it held.

#include "dsp/tube/qelTubeStageParams.h"
#include "modules/qelHeldControl.h"

// The tube editor's ranges of the fields it sets, which the guard holds them to: the
// editor's sliders take their ends from these, so the two cannot differ.
inline constexpr qelControlRange kQelTubeClipLimitRange{1.0f, 5.0f};
inline constexpr qelControlRange kQelTubeBiasAdjustRange{-5.0f, 5.0f};
inline constexpr qelControlRange kQelTubeClipSoftnessRange{0.0f, 1.0f};
inline constexpr qelControlRange kQelTubeDynBiasAmountRange{0.0f, 3.0f};
inline constexpr qelControlRange kQelTubeBiasShiftRange{1.0f, 200.0f};  // Hz
inline constexpr qelControlRange kQelTubeTrebleBoostRange{0.0f, 2.0f};
inline constexpr qelControlRange kQelTubeHeadroomRange{-16.0f, 16.0f};  // dB
inline constexpr qelControlRange kQelTubeAttenuationRange{-48.0f, 0.0f};  // dB
inline constexpr qelControlRange kQelTubeCouplingRange{1.0f, 750.0f};  // Hz
inline constexpr qelControlRange kQelTubeBiasClassRange{0.0f, 1.0f};
inline constexpr qelControlRange kQelTubeBiasVoltRange{-50.0f, 50.0f};  // V
inline constexpr qelControlRange kQelTubeCathodeResistorRange{0.0f, 80.0f};  // kilohm
inline constexpr qelControlRange kQelTubeCathodeCapacitorRange{0.001f, 50.0f};  // uF
inline constexpr qelControlRange kQelTubeGridResistorRange{1.0f, 1000.0f};  // kilohm, beside 0 (none)
inline constexpr qelControlRange kQelTubeSupplyRange{50.0f, 500.0f};  // V
inline constexpr qelControlRange kQelTubeTriodePlateLoadRange{20.0f, 500.0f};  // kilohm
inline constexpr qelControlRange kQelTubePentodeImpedanceRange{0.5f, 10.0f};  // kilohm, the transformer's

// True when a value was changed.
bool qelGuardTubeRecord(qelTubeStageParams& record);
