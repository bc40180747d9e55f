/*
 * Both fitting functions work out raw limits and pass them to qelFitRange, which alone decides
 * whether a range has width.
 */
#include "convolver/measure/qelAxisFit.h"

#include <cmath>

qelAxisRange qelFitRange(float from, float to) {
  // The negated comparison also catches a NaN limit; 3 and 3 give 2..4, NaN and NaN give -1..1.
  if (!(to > from)) {
    const float centre = std::isfinite(from) ? from : 0.0f;
    return {centre - 1.0f, centre + 1.0f};
  }
  return {from, to};
}

qelAxisRange qelFitCurve(const float* values, int32_t count) {
  float lo = 0.0f, hi = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    if (i == 0 || values[i] < lo) lo = values[i];
    if (i == 0 || values[i] > hi) hi = values[i];
  }
  const float d = (hi - lo) * 0.1f;
  return qelFitRange(lo - d, hi + d);
}

qelAxisRange qelFitPeak(const float* values, int32_t count) {
  float peak = 0.0f;
  for (int32_t i = 0; i < count; ++i) peak = std::fmax(peak, std::fabs(values[i]));
  return qelFitRange(-1.5f * peak, 1.5f * peak);
}
