#pragma once

// Piecewise-linear lookup in a table of (x, y) pairs whose x runs strictly up or strictly down;
// beyond either end the end value holds.

struct qelBreakpoint {
  float x;
  float y;
};

float qelInterpolateBreakpoints(const qelBreakpoint* table, int n, float x);

template <int N>
float qelInterpolateBreakpoints(const qelBreakpoint (&table)[N], float x) {
  return qelInterpolateBreakpoints(table, N, x);
}
