#pragma once

// The engines' two sample precisions for typed tests: the sample type T and the
// precision flag P that the module templates take.

#include <gtest/gtest.h>

template <typename Sample, int Flag>
struct qelSamplePrecision {
  using T = Sample;
  static constexpr int P = Flag;
};

using qelSamplePrecisions = ::testing::Types<qelSamplePrecision<float, 0>, qelSamplePrecision<double, 1>>;
