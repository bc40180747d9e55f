#pragma once

// A stored control other than a level, gain, threshold or ratio (those are held to their
// ranges, qelHeldControl.h) is used as it is, unless a law's result from it would not stay
// finite: such a control acts as its range's end.

#include <algorithm>
#include <cmath>

template <typename F>
float qelFiniteLaw(float v, float lo, float hi, F law) {
  const float r = law(v);
  if (std::isfinite(r)) return r;
  return law(std::clamp(v, lo, hi));
}
