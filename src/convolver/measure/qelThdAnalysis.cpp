/*
 * Measures harmonic distortion by sending the same sine through both channels and reading the
 * folded response's spectrum. Levels outside the examined band are pushed far down first, then the
 * strongest remaining bin becomes 0 dB, and only after that are the harmonics looked up. Signal
 * and analysis share one length and one sample rate, on which the mapping from frequency to bin
 * depends.
 */
#include "convolver/measure/qelThdAnalysis.h"

#include "convolver/measure/qelOfflineRun.h"
#include "convolver/measure/qelSpectrum.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/qelAlignedBuffer.h"
#include "framework/qelNumeric.h"

#include <algorithm>
#include <cmath>

float qelThdAnalysis::toneAmplitude(float levelDb) { return static_cast<float>(qelDbToLinear(levelDb)); }

float qelThdAnalysis::xAlinearity(float fs, float f0) {
  const float a = static_cast<float>(std::log(static_cast<double>(fs * 0.5f))) - static_cast<float>(std::log(static_cast<double>(f0)));
  // At 48000, a tone of 1000 Hz gives ln 24, about 3.18, while 6000 Hz gives 1.39 and is raised to
  // 2.
  return std::max(2.0f, a);
}

void qelThdAnalysis::buildTone(float* buffer, int32_t count, float f0, float levelDb, float fs) {
  const float w = (f0 + f0) * 3.1415927f / fs;
  const float a = toneAmplitude(levelDb);
  float p = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    buffer[i] = static_cast<float>(std::sin(static_cast<double>(p))) * a;
    p += w;
  }
}

void qelThdAnalysis::searchBins(float f0, float fs, int32_t n, int32_t& first, int32_t& last) {
  const float b = f0 * static_cast<float>(kLength) / fs;
  const int32_t c = static_cast<int32_t>(b * static_cast<float>(n));
  // At 48000, harmonic 2 of 1000 Hz lies at bin 341.33, so bins 338 to 343 are searched. The span
  // contains the Hann window's main lobe, two bins to either side of the tone. The result may lie
  // outside the spectrum, so the caller has to clamp it.
  first = c - 3;
  last = c + 2;
}

wxString qelThdAnalysis::lineText(int32_t n, int32_t frequency, double level) {
  const char* parity = n % 2 ? "odd" : "even";
  if (n == 1) return wxString::Format("Fundamental (%d Hz) %.1f dB", frequency, level);
  if (n == 2) return wxString::Format("2nd, %s, (%d Hz) %.1f dB", parity, frequency, level);
  if (n == 3) return wxString::Format("3rd, %s,  (%d Hz) %.1f dB", parity, frequency, level);
  return wxString::Format("%dth, %s, (%d Hz) %.1f dB", n, parity, frequency, level);
}

qelThdResult qelThdAnalysis::analyse(float* mono, float f0, int32_t harmonics, float fs) {
  constexpr int32_t bins = kLength / 2;
  const qelAlignedBuffer<float> spectrum = qelSpectrum::hannTransform(mono);
  const float* s = spectrum.pData;

  qelThdResult result;
  result.levels.resize(bins);
  std::vector<float>& level = result.levels;
  for (int32_t k = 0; k < bins; ++k) {
    const float re = s[k];
    // The sign of the imaginary part is irrelevant here because it is squared.
    const float im = k == 0 ? 0.0f : s[bins + k];
    const float m = std::sqrt(re * re + im * im);
    level[k] = m > 0.0f ? static_cast<float>(std::log(static_cast<double>(m)) * QEL_DB_FACTOR) : QEL_DB_SILENCE;
  }
  const float b = f0 * static_cast<float>(kLength) / fs;
  const float below = 0.5f * b;
  const float above = (static_cast<float>(harmonics) + 0.5f) * b;
  float reference = -200.0f;
  for (int32_t k = 0; k < bins; ++k) {
    const float kf = static_cast<float>(k);
    // With a 1000 Hz tone at 48000 and 5 harmonics, bins 86 to 938 keep their level. Lowering the
    // others before the maximum is taken keeps the offset at bin 0 and anything above the last
    // harmonic from becoming the reference.
    if (kf <= below || kf > above) level[k] -= 400.0f;
    reference = std::max(reference, level[k]);
  }
  // The reference may be a harmonic stronger than the fundamental, whose line then reads below 0
  // dB.
  for (float& v : level) v -= reference;
  for (int32_t n = 1; n <= harmonics; ++n) {
    int32_t first = 0, last = 0;
    searchBins(f0, fs, n, first, last);
    float v = -200.0f;
    // For a harmonic beyond the last bin the clamped range is empty, so v stays at -200 and no
    // line is added.
    for (int32_t j = std::max(first, 0); j <= std::min(last, bins - 1); ++j) v = std::max(v, level[j]);
    if (v > -199.0f) {
      // The line sits at the nominal multiple of f0, not at the frequency of the bin where the
      // maximum was found.
      const float x = static_cast<float>(n) * f0;
      result.lines.push_back({x, v, lineText(n, static_cast<int32_t>(x), v)});
    }
  }
  return result;
}

qelThdResult qelThdAnalysis::measure(II_miscCoreAccess& core, float f0, float levelDb, int32_t harmonics) {
  const float fs = core.getSampleRate();
  qelAlignedBuffer<float> left, right;
  left.allocate(kLength);
  right.allocate(kLength);
  buildTone(left.pData, kLength, f0, levelDb, fs);
  // Equal channels make the fold return the tone at its original level when the module passes its
  // input unchanged.
  std::copy(left.pData, left.pData + kLength, right.pData);
  qelOfflineRun::stereo(core, left.pData, right.pData, kLength);
  return analyse(left.pData, f0, harmonics, fs);
}
