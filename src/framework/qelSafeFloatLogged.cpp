#include "framework/qelSafeFloatLogged.h"

#include "framework/qelLog.h"

#include <cmath>

namespace {
// The number checks report under one name and fixed lines, wherever they are called from.
constexpr const char* kCheckSource = "primitives/qelCrackers";
constexpr int32_t kDenormalLine = 458;
constexpr int32_t kInfiniteLine = 467;
constexpr int32_t kNanLine = 476;
}  // namespace

float qelSafeFloatLogged(float v) {
  if (v == 0.0f) return v;
  if (std::isnan(v)) {
    qelLog(kCheckSource, kNanLine, QEL_LOG_BUG, "Number was NAN");
    return 0.5f;
  }
  if (std::isinf(v)) {
    qelLog(kCheckSource, kInfiniteLine, QEL_LOG_BUG, "Number was not finite");
    return 0.5f;
  }
  if (std::fpclassify(v) == FP_SUBNORMAL) {
    qelLog(kCheckSource, kDenormalLine, QEL_LOG_BUG, "Number was denormal");
    return 0.0f;
  }
  return v;
}
