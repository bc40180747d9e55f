#pragma once

// The default writer of the Duskan record, shared by the amplifier, the power amp and
// the preamp, which differ only in the parameters below. It writes the named fields
// only: bytes it does not name keep what they held. The knobs' defaults are the model's
// rows' (.startsAt), written through them; the record's knobs the model has no row for
// take the line's rows' (qelDuskanParamRows of the variant's knob starts).

#include "modules/duskan/qelDuskanParams.h"
#include "modules/duskan/qelDuskanState.h"

#include <span>

struct qelDuskanVariant {
  bool preampTubes = true;  // the power amp leaves the preamp tube records alone
  float inputLevel = 0.08f; // nominal input level of the signal record
  float outputBias = 0.25f; // bias class of the output stage
  bool separateSet = false; // the preamp's and power amp's voicing of the record
  qelDuskanKnobStarts knobs = {8.0f, 4.0f, 6.0f, 2.0f, 50.0f, 10.0f, 10.0f};  // the rows' defaults
};

// The preamp and the power amp of the line.
// The separate set's knobs: a brighter, fully open clean channel, the pots at half, no reverb.
inline constexpr qelDuskanKnobStarts kDuskanSeparateKnobs{6.0f, 4.0f, 10.0f, 10.0f, 0.0f, 5.0f, 5.0f};
inline constexpr qelDuskanVariant kDuskanPreVariant{true, 0.02f, 0.25f, true, kDuskanSeparateKnobs};
inline constexpr qelDuskanVariant kDuskanPowerVariant{false, 10.0f, 0.25f, true, kDuskanSeparateKnobs};

void qelWriteDuskanDefaults(qelDuskanState& state, const qelDuskanVariant& variant,
                            std::span<const qelParamRow> modelRows);
