// The last step of the road: engine samples handed to the host as floats.

#include "engine/road/qelRoadBlock.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Checks how qelRoadBlock::toHost turns engine samples into host floats: doubles beyond the float
// range end at plus or minus FLT_MAX, doubles inside it round like a plain cast, and floats pass
// unchanged. Its last argument is the step between written slots.
struct ToHostCase {
  const char* name;
  double in;
  float out;
};

// JustAboveFloatMax lies 1e-7 above FLT_MAX in relative terms, past the half step of about 3e-8
// where rounding would give infinity.
const ToHostCase kDoubleCases[] = {
    {"BeyondFloatRange", 1e39, FLT_MAX},
    {"BeyondFloatRangeNegative", -1e39, -FLT_MAX},
    {"HugeDouble", 1e300, FLT_MAX},
    {"JustAboveFloatMax", static_cast<double>(FLT_MAX) * 1.0000001, FLT_MAX},
    {"FloatMaxItself", static_cast<double>(FLT_MAX), FLT_MAX},
    {"Ordinary", 0.25, 0.25f},
    {"OrdinaryNegative", -0.75, -0.75f},
    {"Zero", 0.0, 0.0f},
};

TEST(RoadToHost, DoubleSamplesBeyondTheFloatRangeReachTheHostAsItsEnd) {
  for (const ToHostCase& c : kDoubleCases) {
    SCOPED_TRACE(c.name);
    const double s[3] = {c.in, c.in, c.in};
    float d[6] = {7, 7, 7, 7, 7, 7};
    qelRoadBlock::toHost(d, s, 3, 2);  // interleaved: every other slot
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(std::isfinite(d[2 * i]));
      EXPECT_EQ(d[2 * i], c.out);
      EXPECT_EQ(d[2 * i + 1], 7.0f);  // the other channel's slots stay untouched
    }
  }
}

// Magnitudes run from about 2^-100 to 2^100 with alternating signs; the 1e-7 steps mostly fall
// between neighbouring floats, so rounding really happens.
TEST(RoadToHost, DoubleSamplesInsideTheRangeAreRoundedAsBefore) {
  std::vector<double> s;
  for (int i = -300; i <= 300; ++i) s.push_back(std::ldexp(1.0 + i * 1e-7, i / 3) * (i % 2 ? -1 : 1));
  std::vector<float> d(s.size());
  qelRoadBlock::toHost(d.data(), s.data(), static_cast<int32_t>(s.size()), 1);
  for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(d[i], static_cast<float>(s[i])) << i;
}

// The sign is compared separately because -0.0f equals 0.0f; 1e-40f is a denormal that flushing
// would turn into zero.
TEST(RoadToHost, FloatSamplesPassBitForBit) {
  const float s[5] = {FLT_MAX, -FLT_MAX, 1e-40f, -0.0f, 0.5f};
  float d[5] = {};
  qelRoadBlock::toHost(d, s, 5, 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(std::signbit(d[i]), std::signbit(s[i]));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(d[i], s[i]);
}

}  // namespace
