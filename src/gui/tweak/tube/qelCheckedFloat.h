#pragma once

// A value read from a stored record for an editor: a denormal reads 0, an infinity or a NaN
// 0.5, and each replacement is logged as a fault of the record.

#include "framework/qelLog.h"

#include <cmath>

inline float qelCheckedFloat(float v) {
  static constexpr const char* kSource = "primitives/qelCrackers";
  if (v == 0.0f) return v;
  if (std::fpclassify(v) == FP_SUBNORMAL) {
    qelLog(kSource, 458, QEL_LOG_BUG, "Number was denormal");
    return 0.0f;
  }
  if (std::isinf(v)) {
    qelLog(kSource, 467, QEL_LOG_BUG, "Number was not finite");
    return 0.5f;
  }
  if (std::isnan(v)) {
    qelLog(kSource, 476, QEL_LOG_BUG, "Number was NAN");
    return 0.5f;
  }
  return v;
}
