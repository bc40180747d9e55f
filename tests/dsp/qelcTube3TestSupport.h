/*
 * Gives the typed tests their two precisions, float with 0 and double with 1, and builds a stage
 * that is already set up.
 */
#pragma once

#include "dsp/tube/qelTubeTypes.h"
#include "dsp/tube/qelcTube3.h"
#include "framework/qelNumeric.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

template <typename T_, int P_>
struct TubePrec {
  using T = T_;
  static constexpr int P = P_;
  static constexpr double tol = P_ == 0 ? 1e-4 : 1e-9;  // relative, on computed stage values
};
using TubePrecisions = ::testing::Types<TubePrec<float, 0>, TubePrec<double, 1>>;

template <typename T, int P>
std::unique_ptr<qelcTube3<T, P>> makeStage(int type, const std::function<void(qelTubeStageParams&)>& edit = {},
                                           float fs = 44100) {
  auto t = std::make_unique<qelcTube3<T, P>>();
  qelTubeStageParams p;
  qelTubeDefaultParams(type, p);
  // Runs between the defaults and setup, so setup sees the changes; an empty function is skipped
  // because calling it would throw.
  if (edit) edit(p);
  t->setup(fs, &p);
  return t;
}
