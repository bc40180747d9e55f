#pragma once

// Measuring an equaliser as a listener would: the level of a steady sine after the
// filters have settled, in true decibels of the output over the input.

#include "modules/modulation/qelModulationTestKit.h"

#include <cmath>
#include <vector>

template <typename T>
std::vector<T> qelEqSine(double hz, float rate, size_t n) {
  std::vector<T> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<T>(0.25 * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
  return v;
}

// Gain at hz of a prepared module on channel 0, measured over the second half of one second.
template <typename T, typename Rig>
double qelEqGainDb(Rig& r, double hz, float rate = 44100.0f) {
  const auto n = static_cast<size_t>(rate);
  const auto x = qelEqSine<T>(hz, rate, n);
  const auto y = r.play(x);
  return 20.0 * std::log10(qelWindowRms(y, n / 2, n) / qelWindowRms(x, n / 2, n));
}
