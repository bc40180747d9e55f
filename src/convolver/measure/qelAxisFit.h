#pragma once

// Fitting a plot's y range to what it shows. A range without width (silent output, a flat
// curve) is widened to its value +-1, so the graph never divides by a zero span.

#include <cstdint>

struct qelAxisRange {
  float from = 0.0f;
  float to = 0.0f;
};

// from..to as given; without width (or not a number) widened to from +-1.
qelAxisRange qelFitRange(float from, float to);
// The smallest and largest of count values, plus a tenth of their span on each side.
qelAxisRange qelFitCurve(const float* values, int32_t count);
// -1.5 x peak .. 1.5 x peak, peak being the largest magnitude of count values.
qelAxisRange qelFitPeak(const float* values, int32_t count);
