/*
 * Turns a folded response into level and phase per bin, together with the extremes from which the
 * plot axes are derived. The window is applied to the caller's samples before the transform, so
 * they are not reusable afterwards.
 */
#include "convolver/measure/qelSpectrum.h"

#include "convolver/FFTReal.h"
#include "convolver/measure/qelFFTWindow.h"
#include "framework/qelAlignedBuffer.h"
#include "framework/qelNumeric.h"

#include <cmath>

float qelSpectrum::atanPhase(float im, float re) {
  if (re != 0.0f) return static_cast<float>(std::atan(static_cast<double>(im / re)));
  return im >= 0.0f ? 1.5707962f : -1.5707962f;
}

qelAlignedBuffer<float> qelSpectrum::hannTransform(float* mono) {
  qelFFTWindow(kLength, 1, 1.0f).apply(mono);
  qelAlignedBuffer<float> spectrum;
  spectrum.allocate(kLength);
  FFTReal<float>(kLength).forward(spectrum.pData, mono);
  return spectrum;
}

qelSpectrum qelSpectrum::analyse(float* mono) {
  const qelAlignedBuffer<float> spectrum = hannTransform(mono);
  const float* s = spectrum.pData;

  qelSpectrum result;
  result.magnitude.resize(kBins);
  result.phase.resize(kBins);
  float previous = 0.0f;
  for (int32_t k = 0; k < kBins; ++k) {
    const float re = s[k];
    // The upper half stores negated imaginary parts, and its first slot belongs to the Nyquist
    // bin, so bin 0 takes zero.
    const float im = k == 0 ? 0.0f : -s[kBins + k];
    const float m = std::sqrt(re * re + im * im) * 100.0f;
    const float db = m > 0.0f ? static_cast<float>(std::log(static_cast<double>(m)) * QEL_DB_FACTOR) : QEL_DB_SILENCE;
    // Steps beyond 3 pi / 4 are shifted by pi: after 1.5, a phase of -1.4 differs by -2.9 and
    // becomes about 1.74. Bin 0 is compared with 0 and stays as it is.
    float ph = atanPhase(im, re);
    while (ph - previous > 2.3561945f) ph -= 3.1415925f;
    while (ph - previous < -2.3561945f) ph += 3.1415925f;
    result.magnitude[k] = db;
    result.phase[k] = ph;
    previous = ph;
    if (db > result.peak) result.peak = db;
    if (ph < result.minPhase) result.minPhase = ph;
    if (ph > result.maxPhase) result.maxPhase = ph;
  }
  return result;
}
