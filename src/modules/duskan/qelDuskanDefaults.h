#pragma once

// The default writer of the Duskan record, shared by the amplifier, the power amp and
// the preamp, which differ only in the parameters below. It writes the named fields
// only: bytes it does not name keep what they held.

#include "modules/duskan/qelDuskanState.h"

struct qelDuskanVariant {
  bool preampTubes = true;  // the power amp leaves the preamp tube records alone
  float inputLevel = 0.08f; // nominal input level of the signal record
  float outputBias = 0.25f; // bias class of the output stage
  bool separateSet = false; // the preamp's and power amp's voicing of the record
};

// The preamp and the power amp of the line.
inline constexpr qelDuskanVariant kDuskanPreVariant{true, 0.02f, 0.25f, true};
inline constexpr qelDuskanVariant kDuskanPowerVariant{false, 10.0f, 0.25f, true};

void qelWriteDuskanDefaults(qelDuskanState& state, const qelDuskanVariant& variant);
