#pragma once

// The repairs a tube stage's setup makes to a stored record by its own rule, written once:
// the stage applies them, and whatever holds a record before a stage reads it (a module's
// guard) leaves such values to them, so the stage's rule decides what plays.

// The corner setup puts in the caller's record for a bias-shift corner that is no usable
// frequency.
inline constexpr float kQelTubeRepairedBiasShiftHz = 25.0f;

// True for a stored bias-shift corner that setup replaces: finite and at most 0.02 Hz (zero
// of either sign, denormals and values below zero among them). No number stays as stored.
bool qelTubeBiasShiftRepaired(float stored);

// True for a stored resistance or tube constant that setup replaces in its copy by the tube
// type's own: 0 or less, or below 0 where 0 is allowed (a cathode or grid resistor that is
// none). The stored value is read as the stage reads it (qelSafeFloat).
bool qelTubeTakesTypesOwn(float stored, bool zeroAllowed);
