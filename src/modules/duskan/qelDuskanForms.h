#pragma once

// How a Duskan model forms the constants between its preamp stages, and the stage type
// of its input triode. The amplifier runs its input triode in double precision in both
// engines and takes every constant as a single-precision factor. The preamp runs all
// its stages in the engine's precision: 0.95 and the lead channel's 0.66 are
// single-precision factors, every other constant is formed in double precision and the
// result is rounded to the sample type once.

#include "dsp/tube/qelcTube3.h"

struct qelDuskanAmpForms {
  template <typename T, int P>
  using V1A = qelcTube3<double, 1>;

  template <typename T>
  static T inputTriode(qelcTube3<double, 1>& tube, T a, int c) {
    return static_cast<T>(tube.process(static_cast<double>(0.95f) * static_cast<double>(a), 1.0, c));
  }
  template <typename T>
  static T cleanStackInput(T u) {
    return static_cast<T>(0.465f) * u;
  }
  template <typename T>
  static T cleanOutput(T v) {
    return v * static_cast<T>(0.855015f) * static_cast<T>(0.69095179032f);
  }
  template <typename T>
  static T leadOutput(T v, T divider) {
    return v * divider * static_cast<T>(0.66f);
  }
  template <typename T>
  static T reverbInput(T d) {
    return d * static_cast<T>(0.32f) * static_cast<T>(0.66f);
  }
  template <typename T>
  static T reverbSum(T w, T d) {
    return (w + d) * static_cast<T>(0.242875949283f);
  }
};

struct qelDuskanPreForms {
  template <typename T, int P>
  using V1A = qelcTube3<T, P>;

  template <typename T, int P>
  static T inputTriode(qelcTube3<T, P>& tube, T a, int c) {
    return tube.process(a * static_cast<T>(0.95f), T(1), c);
  }
  template <typename T>
  static T cleanStackInput(T u) {
    return static_cast<T>(static_cast<double>(u) * 0.465);
  }
  // The two factors one after the other.
  template <typename T>
  static T cleanOutput(T v) {
    return static_cast<T>(static_cast<double>(v) * 0.8550150000000001 * 0.69095179032);
  }
  template <typename T>
  static T leadOutput(T v, T divider) {
    return v * divider * static_cast<T>(0.66f);
  }
  template <typename T>
  static T reverbInput(T d) {
    return static_cast<T>(static_cast<double>(d) * 0.32 * 0.66);
  }
  template <typename T>
  static T reverbSum(T w, T d) {
    return static_cast<T>((static_cast<double>(w) + static_cast<double>(d)) * 0.242875949283);
  }
};
