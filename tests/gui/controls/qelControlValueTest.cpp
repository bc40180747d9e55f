// The value model without any window: range, inversion, stepping, sanitising, binding, angle.

#include "gui/controls/qelControlValue.h"
#include "qelControlTestKit.h"
#include "support/qelTestLogRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the value model by storing numbers and comparing three views of them: the raw field, what
// getValue returns, and the variable bound to the control. This helper sets both ends of the
// range, which is the condition for clamping and for writing to the bound variable. Every test
// first creates a qelScriptedInput, because reading a value depends on whether Ctrl is held.
qelControlValue range(float a, float b) {
  qelControlValue v;
  v.setMin(a);
  v.setMax(b);
  return v;
}

TEST(ControlValue, RangeGivenUpsideDownIsStoredAsItsMirror) {
  qelScriptedInput input;
  for (bool maxFirst : {false, true}) {
    qelControlValue v;
    if (maxFirst) {
      v.setMax(0);
      v.setMin(10);
    } else {
      v.setMin(10);
      v.setMax(0);
    }
    EXPECT_EQ(v.m_fMin, 0.0f);
    EXPECT_EQ(v.m_fMax, 10.0f);
    EXPECT_TRUE(v.m_bInverted);
    // The stored number is mirrored inside the range: 0 + 10 - 2 gives 8, and the bound variable
    // receives that raw 8. getValue mirrors it back, so the caller still reads 2.
    float bound = -1.0f;
    v.m_pfBound = &bound;
    v.storeValue(2.0f);
    EXPECT_EQ(v.m_fValue, 8.0f);
    EXPECT_EQ(bound, 8.0f);
    EXPECT_EQ(v.getValue(), 2.0f);
  }
}

TEST(ControlValue, NoClampOrWriteThroughBeforeBothEndsAreSet) {
  qelScriptedInput input;
  qelControlValue v;
  float bound = -1.0f;
  v.m_pfBound = &bound;
  EXPECT_FALSE(v.storeValue(5.0f));
  EXPECT_EQ(v.m_fValue, 5.0f);
  v.setMax(1.0f);
  EXPECT_FALSE(v.storeValue(20.0f));
  EXPECT_EQ(v.m_fValue, 20.0f);
  EXPECT_EQ(bound, -1.0f);
}

TEST(ControlValue, ClampsToTheRangeAndReportsAChange) {
  qelScriptedInput input;
  qelControlValue v = range(0, 1);
  EXPECT_TRUE(v.storeValue(1.5f));
  EXPECT_EQ(v.m_fValue, 1.0f);
  EXPECT_TRUE(v.storeValue(-3.0f));
  EXPECT_EQ(v.m_fValue, 0.0f);
  EXPECT_FALSE(v.storeValue(0.0f));
}

TEST(ControlValue, IntegerSteppingRaisesTheTopByOne) {
  qelScriptedInput input;
  qelControlValue v = range(0, 4);
  v.m_bIntegerLocked = true;
  int whole = -1;
  v.m_piBound = &whole;
  EXPECT_EQ(v.fromNormalized(1.0f), 5.0f);
  // A lock on 0 to 4 widens the travel to 5, so the top number 4 gets a full step of its own from
  // 4 to 5. The raw field may hold 4.7 or 5, while getValue steps both down to 4.
  v.storeValue(5.0f);
  EXPECT_EQ(v.m_fValue, 5.0f);
  EXPECT_EQ(whole, 5);
  EXPECT_EQ(v.getValue(), 4.0f);
  v.storeValue(4.7f);
  EXPECT_FLOAT_EQ(v.m_fValue, 4.7f);
  EXPECT_EQ(v.getValue(), 4.0f);
}

TEST(ControlValue, CtrlHeldStepsLikeALock) {
  qelScriptedInput input;
  qelControlValue v = range(0, 10);
  v.storeValue(3.7f);
  EXPECT_FLOAT_EQ(v.getValue(), 3.7f);
  input.ctrl = true;
  EXPECT_EQ(v.getValue(), 3.0f);
  EXPECT_EQ(v.top(), 11.0f);
}

TEST(ControlValue, SanitisesDenormalsAndNonFiniteValues) {
  qelScriptedInput input;
  qelTestLogRecorder log;
  // No range is set in these rows, so the replacement numbers come from the sanitising step and
  // not from a clamp.
  const struct {
    const char* name;
    float in;
    float stored;
    const char* message;
  } rows[] = {{"denormal", std::numeric_limits<float>::denorm_min(), 0.0f, "Number was denormal"},
              {"infinity", std::numeric_limits<float>::infinity(), 0.5f, "Number was not finite"},
              {"NaN", std::numeric_limits<float>::quiet_NaN(), 0.5f, "Number was NAN"}};
  for (const auto& row : rows) {
    qelControlValue v;
    v.storeValue(row.in);
    EXPECT_EQ(v.m_fValue, row.stored) << row.name;
    EXPECT_TRUE(log.hasMessage(row.message, QEL_LOG_BUG)) << row.name;
  }
}

TEST(ControlValue, AngleLawAndLogShaping) {
  qelScriptedInput input;
  qelControlValue v;
  EXPECT_FLOAT_EQ(v.normalizedToAngle(0.0f), 3.926875f);
  EXPECT_FLOAT_EQ(v.normalizedToAngle(1.0f), 3.926875f - 4.7122498f);
  v.m_fLog = 0.0f;
  EXPECT_FLOAT_EQ(v.normalizedToAngle(0.5f), 3.926875f - 0.5f * 4.7122498f);
  v.m_fLog = 5.0f;
  // The expected curve worked out for half travel: exp(5) - 1 is about 147.4, half of it plus 1 is
  // 74.7, and its logarithm divided by 5 is about 0.863. The ends 0 and 1 stay where they are.
  const float shaped = std::log(0.5f * (std::exp(5.0f) - 1.0f) + 1.0f) / 5.0f;
  EXPECT_FLOAT_EQ(v.normalizedToAngle(0.5f), 3.926875f - shaped * 4.7122498f);
  EXPECT_FLOAT_EQ(v.normalizedToAngle(1.0f), 3.926875f - 4.7122498f);
}

TEST(ControlValue, EqualEndsHaveNoTravelButNoFault) {
  qelScriptedInput input;
  qelControlValue v = range(3, 3);
  v.storeValue(7.0f);
  EXPECT_EQ(v.m_fValue, 3.0f);
  // With both ends at 3 the width is zero, so a plain division by it would give no usable
  // position.
  EXPECT_EQ(v.getNormalizedValue(), 0.0f);
}

TEST(ControlValue, BoundIntegerHoldsAtIntRangeForHugeValues) {
  qelScriptedInput input;
  qelControlValue v = range(0, 1e30f);
  int whole = 0;
  v.m_piBound = &whole;
  v.storeValue(1e30f);
  // Converting a float beyond the int range is undefined in C++, so the number must be limited
  // before it is converted.
  EXPECT_GT(whole, 2000000000);
}

}  // namespace
