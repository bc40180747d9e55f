#pragma once

// Stored controls are used as they are, unless a law's result from one would not stay
// finite: such a control acts as its range's end.

#include <algorithm>
#include <cmath>

template <typename F>
float qelFiniteLaw(float v, float lo, float hi, F law) {
  const float r = law(v);
  if (std::isfinite(r)) return r;
  return law(std::clamp(v, lo, hi));
}
