#pragma once

// The default writer of the Tarn record, shared by the amplifier, the preamp and the
// power amp, which differ only in the parameters below. It writes the named fields
// only: bytes it does not name keep what they held. The knobs' defaults are the model's
// rows' (.startsAt), written through them; the record's knobs the model has no row for
// take the amplifier's rows'.

#include "modules/qelParamTable.h"
#include "modules/tarn/qelTarnState.h"

#include <span>

struct qelTarnVariant {
  bool preampTubes = true;   // the power amp leaves bytes 4..1451 (the preamp records) alone
  float inputLevel = 1.0f;   // nominal input level of the signal record
  float outputBias = 0.99f;  // class setting of the output stage
};

inline constexpr qelTarnVariant kTarnAmpVariant{};
inline constexpr qelTarnVariant kTarnPreVariant{true, 1.0f, 0.25f};
inline constexpr qelTarnVariant kTarnPowerVariant{false, 10.0f, 0.99f};

void qelWriteTarnDefaults(amp_brennixTarnState& state, const qelTarnVariant& variant,
                          std::span<const qelParamRow> modelRows);
