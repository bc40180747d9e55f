#pragma once

// What both drive pedals share: their diode table rebuild, the dry/wet output sum and the
// inverting diode stage.

#include "dsp/misc/qelDiodeSettings.h"
#include "dsp/misc/qelcDiode.h"
#include "modules/qelHeldControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// Rebuilds a diode's smoothed table for one of the preset diode types.
template <typename T, int P>
void qelSetupDiodeType(qelcDiode<T, P>& diode, T sampleRate, int type) {
  qelDiodeSettings record;
  std::memset(&record, 0, sizeof record);
  qelcDiode<T, P>::getPresetParams(type, record);
  diode.setup(sampleRate, record, true);
}

// The pedals' output: the dry path carries a fixed factor of 10.
template <typename T>
inline T qelPedalMix(T x, T processed, T dry, T wet, T outputGain) {
  return (x * dry * T(10) + processed * wet) * outputGain;
}

// The distortion pedal's diode stage: the table at the magnitude, with the polarity inverted.
template <typename Lut, typename T>
inline T qelInvertingDiode(const Lut& lut, T v) {
  const T bent = lut.lookup(std::fabs(v), 0);
  return v > T(0) ? -bent : bent;
}
