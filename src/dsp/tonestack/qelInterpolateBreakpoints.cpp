/*
 * Reads the table's direction from its two end entries, settles an x at or beyond either end, then
 * scans for the first segment that holds x and blends its two ends.
 */
#include "dsp/tonestack/qelInterpolateBreakpoints.h"

float qelInterpolateBreakpoints(const qelBreakpoint* table, int n, float x) {
  if (n <= 0) return 0.0f;
  if (n == 1) return table[0].y;
  const bool ascending = table[0].x < table[n - 1].x;
  if (ascending) {
    if (x <= table[0].x) return table[0].y;
    if (x >= table[n - 1].x) return table[n - 1].y;
    for (int k = 1; k < n; ++k) {
      if (x <= table[k].x) {
        // u weighs the left neighbour: between {0, 380} and {0.1, 340}, x = 0.025 gives u = 0.75
        // and a result of 370.
        const float u = (table[k].x - x) / (table[k].x - table[k - 1].x);
        return u * table[k - 1].y + (1.0f - u) * table[k].y;
      }
    }
  } else {
    if (x >= table[0].x) return table[0].y;
    if (x <= table[n - 1].x) return table[n - 1].y;
    for (int k = 1; k < n; ++k) {
      if (x >= table[k].x) {
        const float u = (x - table[k].x) / (table[k - 1].x - table[k].x);
        return u * table[k - 1].y + (1.0f - u) * table[k].y;
      }
    }
  }
  return table[n - 1].y;  // only a NaN x gets here
}
