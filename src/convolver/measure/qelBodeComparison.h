#pragma once

// The analysis behind the Bode comparison's "Update display!": the transfer function from
// the reference probe to probe 1 (with chosen corrective filters applied), optionally
// smoothed, an imported simulator curve resampled onto the bins, the error between them and
// the response of each corrective filter. The dialog only plots the buffers and ranges.

#include "convolver/measure/qelBodeCurve.h"
#include "convolver/measure/qelBodePresenterSettings.h"
#include "convolver/measure/qelSpiceCurve.h"
#include "dsp/filter/qelcGenfilter.h"

#include <wx/string.h>

#include <array>
#include <memory>
#include <vector>

struct qelAxisRange;

class qelBodeComparison {
 public:
  enum Buffer { kMagnitude = 0, kPhase = 1, kImported = 4, kError = 5, kZero = 6, kMean = 7, kFilter1 = 9 };
  enum class ImportedSlot { kEmpty, kKeep, kSet };

  qelcGenfilter<double, 1> filter1, filter2, filter3;
  std::array<std::vector<double>, 12> workBuffers;
  int32_t bins = 0;          // values per work buffer
  float sampleRate = 44100;  // of the analysed curves
  double magnitudeFrom = 0, magnitudeTo = 0;
  double phaseFrom = 0, phaseTo = 0;
  double errorFrom = 0, errorTo = 0;  // display modes 1 and 2
  ImportedSlot imported = ImportedSlot::kEmpty;

  // Resets and designs the three filters from the settings; filter 1 carries the total gain.
  void designFilters(const qelBodePresenterSettings& s);
  static wxString totalGainText(const qelBodePresenterSettings& s);

  // The analysis. Selections out of range are clamped (and written back); the curves are
  // analysed over the shortest of curveLength and both selected curves, cut to a power of
  // two. False, with nothing computed, when there is no program curve to analyse.
  bool update(qelBodePresenterSettings& s, const std::array<bool, 3>& integrate, int32_t curveLength,
              float curveRate, const std::vector<std::unique_ptr<qelBodeCurve>>& probeCurves,
              const std::vector<std::unique_ptr<qelSpiceCurve>>& spiceCurves);

  // The phase of one bin (arc tangent of the quotient) and the difference of two bins'
  // phases unwrapped against previous in steps of pi at 0.65 pi.
  static float atanPhase(float im, float re);
  static float phaseDifference(float aIm, float aRe, float bIm, float bRe, float previous);
  // Mean of the neighbours i - w .. i + w - 1, w = i / 5 + 5, that exist.
  static void smooth(std::vector<double>& values);
  // For each bin the level of the first point at or above its frequency; 0 dB when none is.
  static void resample(const qelSpiceCurve& curve, double binHz, std::vector<double>& out);

 private:
  double tick(int32_t which, double x, const qelBodePresenterSettings& s);
};
