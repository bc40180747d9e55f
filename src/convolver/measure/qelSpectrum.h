#pragma once

// The spectrum step of the impulse and frequency-response measurements: a Hann window over
// the folded response, an 8192-point FFT, the magnitude in dB (x100, the reciprocal of the
// impulse level, so a module that passes its input reads 0 dB) and the phase, known modulo
// pi from the arc tangent of the quotient and unwrapped against the previous bin.

#include "convolver/measure/qelAxisFit.h"
#include "framework/qelAlignedBuffer.h"

#include <cstdint>
#include <vector>

struct qelSpectrum {
  static constexpr int32_t kLength = 8192;
  static constexpr int32_t kBins = kLength / 2;

  std::vector<float> magnitude;  // dB, kBins values
  std::vector<float> phase;      // radians, kBins values
  float peak = 0.0f;             // largest magnitude, at least 0
  float minPhase = 0.0f;         // smallest phase, at most 0
  float maxPhase = 0.0f;         // largest phase, at least 0

  // The frequency-response plot's axes: peak - 64 .. peak + 1 dB and the phase's span
  // widened by 1 rad on each side.
  qelAxisRange magnitudeAxis() const { return {peak - 64.0f, peak + 1.0f}; }
  qelAxisRange phaseAxis() const { return {minPhase - 1.0f, maxPhase + 1.0f}; }

  // mono holds kLength samples; it is windowed in place.
  static qelSpectrum analyse(float* mono);
  // The Hann window over kLength samples (in place) and their half-complex spectrum.
  static qelAlignedBuffer<float> hannTransform(float* mono);
  // The phase of one bin from the quotient's arc tangent, +-1.5707962 on a zero real part.
  static float atanPhase(float im, float re);
};
