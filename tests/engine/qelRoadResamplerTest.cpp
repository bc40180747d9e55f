// The double engine's 4x rate change: the low-pass section's response, the
// interpolation pattern and the DC path through both directions.

#include "engine/road/qelRoadOversampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs the static functions of qelRoadOversampler on plain vectors, without an engine. The filter
// memories and the last host sample belong to the caller and carry over between calls, so each
// test sets them first. One section is measured with sines against a table, upsample is compared
// with runCascade over a hand-worked pattern, and then both directions run on a constant and on an
// empty block.
constexpr double kPi = 3.14159265358979323846;

// Gain in the system's dB (8.656 per neper) of one section for a sine of `cycles`
// per sample, measured on the settled tail.
double sectionGainDb(double cycles) {
  const int32_t n = 16384;
  std::vector<double> x(n);
  for (int32_t i = 0; i < n; ++i) x[i] = std::cos(2 * kPi * cycles * i);
  std::vector<double> section(qelRoadOversampler::kSectionDoubles, 0.0);
  qelRoadOversampler::runSection(x.data(), n, section.data());
  double re = 0, im = 0;
  // The first half is skipped so the start-up transient can die away. The 8192 samples left hold
  // whole periods of each frequency in the table, so the correlation has no leakage.
  const int32_t from = n / 2;
  for (int32_t i = from; i < n; ++i) {
    re += x[i] * std::cos(2 * kPi * cycles * i);
    im += x[i] * std::sin(2 * kPi * cycles * i);
  }
  // A sine's mean square is 1/2, hence the factor 2; at 0 cycles the cosine stays at 1 and needs
  // none. hypot drops the phase shift.
  const double amplitude = (cycles == 0 ? 1.0 : 2.0) * std::hypot(re, im) / (n - from);
  return 20 * std::log10(amplitude);
}

struct ResponseCase {
  const char* name;
  double cycles;  // per sample at the 4x rate
  double expectedDb;
  double tolerance;
};

class SectionResponse : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(SectionResponse, MatchesTheButterworthCurve) {
  const ResponseCase& c = GetParam();
  EXPECT_NEAR(sectionGainDb(c.cycles), c.expectedDb, c.tolerance) << c.name;
}

// 1/8 cycle per 4x sample is 1/2 per host sample, the host's Nyquist. At 1/4, an eighth-order
// Butterworth with bilinear warping is 10*log10(1 + 2.414^16), about 61.2 dB, down.
INSTANTIATE_TEST_SUITE_P(Road, SectionResponse,
                         ::testing::Values(ResponseCase{"Dc", 0.0, 0.0, 1e-6},
                                           ResponseCase{"HalfCorner", 1.0 / 16, 0.0, 0.01},
                                           ResponseCase{"CornerAtHostNyquist", 1.0 / 8, -3.01, 0.05},
                                           ResponseCase{"TwiceTheCorner", 1.0 / 4, -61.2, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoadOversampler, InterpolatesAQuarterHalfAndThreeQuartersBeforeFiltering) {
  const std::vector<double> host = {4.0, -2.0, 6.0};
  std::vector<double> data(4 * host.size());
  for (size_t j = 0; j < host.size(); ++j) data[j] = host[j];
  double last = 2.0;
  std::vector<double> cascade(qelRoadOversampler::kCascadeDoubles, 0.0);
  qelRoadOversampler::upsample(data.data(), 3, last, cascade.data());
  EXPECT_EQ(last, 6.0);

  // From 2 to 4: 2.5, 3, 3.5, 4; from 4 to -2: 2.5, 1, -0.5, -2; from -2 to 6: 0, 2, 4, 6.
  std::vector<double> pattern = {2.5, 3, 3.5, 4, 2.5, 1, -0.5, -2, 0, 2, 4, 6};
  // Exact equality can be asked for: the quarters are exact in binary and both cascades start from
  // zero.
  std::vector<double> fresh(qelRoadOversampler::kCascadeDoubles, 0.0);
  qelRoadOversampler::runCascade(pattern.data(), 12, fresh.data());
  for (size_t i = 0; i < pattern.size(); ++i) EXPECT_EQ(data[i], pattern[i]) << i;
  for (size_t i = 0; i < cascade.size(); ++i) EXPECT_EQ(cascade[i], fresh[i]) << i;
}

// The printed section constants give a DC gain of 1 - 4e-10 per section.
TEST(RoadOversampler, ConstantPassesBothWaysOnceSettled) {
  std::vector<double> up(qelRoadOversampler::kCascadeDoubles, 0.0);
  std::vector<double> down(qelRoadOversampler::kCascadeDoubles, 0.0);
  double last = 0.0;
  const int32_t n = 256;
  std::vector<double> data(4 * n);
  for (int block = 0; block < 10; ++block) {
    for (int32_t j = 0; j < n; ++j) data[j] = 0.7;
    qelRoadOversampler::upsample(data.data(), n, last, up.data());
    // Checked before downsample, which leaves its n host samples at the front of this same buffer.
    if (block == 9) {
      for (int32_t i = 0; i < 4 * n; ++i) ASSERT_NEAR(data[i], 0.7, 1e-8) << i;
    }
    qelRoadOversampler::downsample(data.data(), n, down.data());
  }
  for (int32_t k = 0; k < n; ++k) EXPECT_NEAR(data[k], 0.7, 1e-8) << k;
}

// The memories start non-zero, so clearing them would show up too.
TEST(RoadOversampler, EmptyBlockLeavesTheMemories) {
  std::vector<double> cascade(qelRoadOversampler::kCascadeDoubles, 0.25);
  double last = 0.5;
  double unused = 0.0;
  qelRoadOversampler::upsample(&unused, 0, last, cascade.data());
  qelRoadOversampler::downsample(&unused, 0, cascade.data());
  EXPECT_EQ(last, 0.5);
  for (double v : cascade) EXPECT_EQ(v, 0.25);
}

}  // namespace
