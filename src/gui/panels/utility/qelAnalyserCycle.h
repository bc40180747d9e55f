#pragma once

// The spectrum analyser panel's analysis cycle, without its window. Twenty ticks a second
// a countdown decides whether a tick analyses; an analysis takes the 4096 newest samples
// of the module's first channel, cleans them, applies a Hann window, runs a 4096-point
// real FFT and turns the magnitudes of bins 0 .. 2047 into levels (8.656 ln m, floor
// -192 dB), averaged over successive analyses while the mean is on.
//
// Bad samples are replaced (denormals by 0, NaN and infinities by 0.5) and logged once per
// kind and analysis, with their count: a block of NaN input writes one record, not 4096.
//
// The constructor allocates everything; an analysis allocates nothing.

#include "convolver/FFTReal.h"
#include "dsp/analysis/qelAlignedBufferPair.h"
#include "framework/qelNumeric.h"

#include <cstdint>
#include <functional>
#include <vector>

class qelAnalyserCycle {
 public:
  static constexpr int32_t kLength = 4096;
  static constexpr int32_t kBins = 2048;
  static constexpr float kFloorDb = -192.0f;
  static constexpr float kDbPerNeper = QEL_DB_FACTOR_SINGLE;  // the program's dB of an amplitude
  static constexpr int32_t kFirstCountdown = 30;
  static constexpr int32_t kIdleCountdown = 15;

  // Fills count samples (the newest last-in first) of the module's first channel.
  using Source = std::function<void(float* dst, int32_t count)>;

  struct Cleaned {
    int32_t denormals = 0;
    int32_t infinities = 0;
    int32_t nans = 0;
  };

  qelAnalyserCycle();

  // One timer tick. active: the module is prepared and enabled; visible: the graph is
  // enabled. True when an analysis ran and display() holds a new curve.
  bool tick(bool active, bool visible, bool slow, bool buildMean, const Source& source);
  // The mean starts again (the build-mean button was clicked).
  void restartMean();

  const float* display() const { return m_display.data(); }
  int32_t meanCount() const { return m_iMeanCount; }
  int32_t countdown() const { return m_iCountdown; }
  const Cleaned& lastCleaned() const { return m_cleaned; }

  // Replaces bad values in place and counts them by kind.
  static Cleaned clean(float* values, int32_t count);
  // The graph's level range for a dB offset: (-96 - offset) .. -offset.
  static void levelRange(float offset, float* low, float* high);

 private:
  void analyse(bool buildMean, const Source& source);

  FFTReal<float> m_fft;                  // forward transform of kLength points
  qelAlignedBufferPair<float> m_window;  // symmetric Hann window of kLength points
  std::vector<float> m_input;            // samples read from the module (a few spare at the end)
  std::vector<float> m_spectrum;         // transform output, then the levels in place
  std::vector<float> m_display;          // the curve shown as curve 0 (dB)
  std::vector<float> m_meanSum;          // running sums of the level spectra
  int32_t m_iMeanCount = 0;              // spectra in the sums
  int32_t m_iCountdown = kFirstCountdown;  // ticks left until the next analysis
  bool m_bBusy = false;                  // an analysis is running
  Cleaned m_cleaned;                     // what the last analysis replaced
};
