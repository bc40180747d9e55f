#include "gui/controls/qelControlValue.h"

#include "framework/qelLog.h"
#include "gui/input/qelInputState.h"

#include <algorithm>
#include <cmath>

namespace {
// Sanitising reports under the name of the number checks, wherever it is called from.
constexpr const char* kCheckSource = "primitives/qelCrackers";
}  // namespace

void qelControlValue::setMin(float x) {
  m_bMinSet = true;
  if (m_bMaxSet && x > m_fMax) {
    m_fMin = m_fMax;
    m_fMax = x;
    m_bInverted = true;
  } else {
    m_fMin = x;
  }
}

void qelControlValue::setMax(float x) {
  m_bMaxSet = true;
  if (m_bMinSet && m_fMin > x) {
    m_fMax = m_fMin;
    m_fMin = x;
    m_bInverted = true;
  } else {
    m_fMax = x;
  }
}

bool qelControlValue::isStepping() const {
  return m_bIntegerLocked || qelInputState::get().isKeyDown(WXK_CONTROL);
}

float qelControlValue::top() const { return isStepping() ? m_fMax + 1.0f : m_fMax; }

float qelControlValue::normalize(float v) const {
  const float span = top() - m_fMin;
  // A range with equal ends has no travel: every value sits at its start.
  if (span == 0.0f) return 0.0f;
  return (v - m_fMin) / span;
}

float qelControlValue::fromNormalized(float p) const { return m_fMin + (top() - m_fMin) * p; }

float qelControlValue::mirror(float v) const {
  // fromNormalized(1 - normalize(v)) in its exact form: the mirror of a whole number stays whole.
  return m_fMin + top() - v;
}

float qelControlValue::shapePosition(float p) const {
  if (m_fLog <= 0.0f) return p;
  return std::log(p * (std::exp(m_fLog) - 1.0f) + 1.0f) / m_fLog;
}

float qelControlValue::unshapePosition(float q) const {
  if (m_fLog <= 0.0f) return q;
  return (std::exp(q * m_fLog) - 1.0f) / (std::exp(m_fLog) - 1.0f);
}

float qelControlValue::normalizedToAngle(float p) const {
  // 225 degrees at the start, turning clockwise through 270 degrees.
  return 3.926875f - shapePosition(p) * 4.7122498f;
}

float qelControlValue::getValue() const {
  float v = m_fValue;
  if (m_bInverted) v = mirror(v);
  if (isStepping()) v = std::max(std::min(std::floor(v), std::floor(m_fMax)), std::ceil(m_fMin));
  return v;
}

int qelControlValue::getIntValue() const {
  float v = m_fValue;
  if (m_bInverted) v = mirror(v);
  const double low = std::ceil(static_cast<double>(m_fMin));
  const double high = std::floor(static_cast<double>(m_fMax));
  // The limits first: a NaN or a huge value has no defined conversion to int.
  double whole = std::isnan(v) ? low : std::floor(static_cast<double>(v));
  whole = std::max(std::min(whole, high), low);
  return static_cast<int>(std::clamp(whole, -2147483648.0, 2147483647.0));
}

float qelControlValue::sanitise(float x) {
  if (x == 0.0f) return x;
  if (std::fpclassify(x) == FP_SUBNORMAL) {
    qelLog(kCheckSource, __LINE__, QEL_LOG_BUG, "Number was denormal");
    return 0.0f;
  }
  if (!std::isfinite(x)) {
    qelLog(kCheckSource, __LINE__, QEL_LOG_BUG, "Number was not finite");
    return 0.5f;
  }
  return x;
}

bool qelControlValue::storeValue(float x) {
  x = sanitise(x);
  const bool changed = x != m_fValue;
  m_fValue = x;
  if (!m_bMaxSet || !m_bMinSet) return false;
  const float t = top();
  if (m_fValue > t) m_fValue = t;
  if (m_fValue < m_fMin) m_fValue = m_fMin;
  if (m_bInverted) m_fValue = mirror(m_fValue);
  if (m_pfBound) *m_pfBound = m_fValue;
  // Held inside int's range first: a float beyond it has no defined conversion.
  if (m_piBound) *m_piBound = static_cast<int>(std::clamp(m_fValue, -2147483520.0f, 2147483520.0f));
  if (m_pfBoundSetting) *m_pfBoundSetting = m_fValue;
  return changed;
}

void qelControlValue::resetValueModel() {
  m_fDefault = 1e20f;
  m_fMin = 0.0f;
  m_fMax = 1.0f;
  m_fValue = 0.0f;
  m_fLog = -1.0f;
  m_bInverted = false;
  m_bMaxSet = false;
  m_bMinSet = false;
  m_bIntegerLocked = false;
  m_pfBound = nullptr;
  m_piBound = nullptr;
  m_pfBoundSetting = nullptr;
}
