#pragma once

// The harmonic-distortion measurement: a sine tone, the module's folded response, its
// Hann-windowed spectrum in dB relative to the strongest bin of the examined band, and one
// labelled line per harmonic that stands above the floor.

#include <wx/string.h>

#include <cstdint>
#include <vector>

class II_miscCoreAccess;

struct qelThdLine {
  float x = 0.0f;  // Hz
  float y = 0.0f;  // dB
  wxString text;
};

struct qelThdResult {
  std::vector<float> levels;  // 4096 bins, dB
  std::vector<qelThdLine> lines;
};

class qelThdAnalysis {
 public:
  static constexpr int32_t kLength = 8192;

  // exp(level / 8.656); 0 for the level of silence.
  static float toneAmplitude(float levelDb);
  // max(2, ln(fs/2) - ln(f0)).
  static float xAlinearity(float fs, float f0);
  // The tone: sin(p) * amplitude, p growing by 2 pi f0 / fs from 0.
  static void buildTone(float* buffer, int32_t count, float f0, float levelDb, float fs);
  // First and last bin searched for harmonic n.
  static void searchBins(float f0, float fs, int32_t n, int32_t& first, int32_t& last);
  // Analyses the folded response (kLength samples, windowed in place).
  static qelThdResult analyse(float* mono, float f0, int32_t harmonics, float fs);
  // Tone, run (the caller holds the skip bracket) and analysis.
  static qelThdResult measure(II_miscCoreAccess& core, float f0, float levelDb, int32_t harmonics);
  // The text of line n.
  static wxString lineText(int32_t n, int32_t frequency, double level);
};
