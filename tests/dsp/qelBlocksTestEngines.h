#pragma once

// The two engine precisions the building-block tests run in, each with its own tolerance.

#include <gtest/gtest.h>

struct qelFloatEngine {
  using T = float;
  static constexpr int P = 0;
  static constexpr double tol = 2e-6;
};
struct qelDoubleEngine {
  using T = double;
  static constexpr int P = 1;
  static constexpr double tol = 1e-12;
};
using qelEngines = ::testing::Types<qelFloatEngine, qelDoubleEngine>;
