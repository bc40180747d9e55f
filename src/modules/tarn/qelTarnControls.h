#pragma once

// The Tarn line's knob laws: the post-gain pot (a 1 MOhm audio-taper pot whose lower
// part is loaded by 2.2 MOhm), the lead gain's shelf from three point tables, and the
// rhythm gain's tapered pot position.

#include "framework/qelNumeric.h"

#include <cstddef>

struct qelPoint {
  double x, y;
};

// Linear interpolation between neighbouring points (ascending in x); the first value at or
// below the first point, the last at or above the last.
template <size_t N>
double qelPointTable(const qelPoint (&points)[N], double x) {
  if (!(x > points[0].x)) return points[0].y;
  for (size_t i = 1; i < N; ++i) {
    if (points[i].x >= x) {
      const double a = (points[i].x - x) / (points[i].x - points[i - 1].x);
      return a * points[i - 1].y + (1.0 - a) * points[i].y;
    }
  }
  return points[N - 1].y;
}

// The functions take the knob's pot position 0..1 (the frame's knobPosition).
// Post factor of a pot position: 1 at the top, about 0.29 at 0.7.
template <typename T>
T qelTarnPostFactor(float position) {
  const T b = qelPotTaper(static_cast<T>(0.15f), static_cast<T>(position));
  const T w = b * T(1000000);
  const T r = w > T(0) ? T(1) / (T(1) / w + static_cast<T>(4.5454544e-7f)) : T(1);
  return r / (r + (T(1) - b) * T(1000000));
}

// The rhythm gain pot's tapered position: 0.0025 at the bottom, 1 at the top.
template <typename T>
T qelTarnRhythmPosition(float position) {
  return qelPotTaper(static_cast<T>(0.05f), static_cast<T>(position));
}

struct qelTarnLeadShelf {
  double frequency;   // Hz
  double gainDb;
  double outputGain;  // linear
};

// The lead gain's low shelf: K = 10 x taper(0.05) runs 0.025..10 and reads the tables.
qelTarnLeadShelf qelTarnLeadGain(float position);
