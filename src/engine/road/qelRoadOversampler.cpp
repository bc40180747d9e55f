/*
 * Changes the rate by four in place, using filter memories that the caller owns. Both directions
 * run the same cascade, so each direction and channel needs its own 36 doubles, kept from block to
 * block.
 */
#include "engine/road/qelRoadOversampler.h"

#include <cstring>

namespace {

// Butterworth, eighth order, corner at 1/8 of the rate: numerator (1 + z^-1)^8 / 9266.871417.
constexpr double kInputScale = 9266.871417;

// Copied to and from the raw state with memcpy, so its 18 doubles must keep the order x, then y.
struct Section {
  double x[9];
  double y[9];
};

// Index 8 is the newest sample and 0 the one eight steps older. Inputs are stored already scaled,
// so the binomial weights 1, 8, 28, 56, 70 apply directly.
inline double step(Section& s, double in) {
  for (int k = 0; k < 8; ++k) {
    s.x[k] = s.x[k + 1];
    s.y[k] = s.y[k + 1];
  }
  s.x[8] = in / kInputScale;
  const double* x = s.x;
  const double* y = s.y;
  s.y[8] = (x[0] + x[8]) + 8 * (x[1] + x[7]) + 28 * (x[2] + x[6]) + 56 * (x[3] + x[5]) + 70 * x[4] -
           0.0155076153 * y[0] + 0.1863424777 * y[1] - 1.0016965796 * y[2] + 3.1560252607 * y[3] -
           6.4001540603 * y[4] + 8.5998150648 * y[5] - 7.5362341101 * y[6] + 3.9837842732 * y[7];
  return s.y[8];
}

}  // namespace

void qelRoadOversampler::runSection(double* data, int32_t count, double* section) {
  Section a;
  std::memcpy(&a, section, sizeof a);
  for (int32_t i = 0; i < count; ++i) data[i] = step(a, data[i]);
  std::memcpy(section, &a, sizeof a);
}

void qelRoadOversampler::runCascade(double* data, int32_t count, double* cascade) {
  // Memories on locals for the loop, written back once.
  Section a;
  Section b;
  std::memcpy(&a, cascade, sizeof a);
  std::memcpy(&b, cascade + kSectionDoubles, sizeof b);
  for (int32_t i = 0; i < count; ++i) data[i] = step(b, step(a, data[i]));
  std::memcpy(cascade, &a, sizeof a);
  std::memcpy(cascade + kSectionDoubles, &b, sizeof b);
}

void qelRoadOversampler::upsample(double* data, int32_t n, double& last, double* cascade) {
  if (n <= 0) return;
  // Runs backwards because slot 4j + 3 lies above j: no host sample is overwritten before it is
  // read.
  for (int32_t j = n - 1; j >= 0; --j) data[kFactor * j + 3] = data[j];
  double b = last;
  // Must be saved before the cascade overwrites the block with filtered values.
  last = data[kFactor * (n - 1) + 3];
  for (int32_t j = 0; j < n; ++j) {
    double* quad = data + kFactor * j;
    const double a = quad[3];
    const double d = (b + a) / 2;  // halfway from the previous host sample
    // With b = 0 and a = 4 the group becomes 1, 2, 3, 4.
    quad[0] = (b + d) / 2;
    quad[1] = d;
    quad[2] = (a + d) / 2;
    b = a;
  }
  runCascade(data, kFactor * n, cascade);
}

void qelRoadOversampler::downsample(double* data, int32_t n, double* cascade) {
  if (n <= 0) return;
  runCascade(data, kFactor * n, cascade);
  for (int32_t k = 0; k < n; ++k) {
    const double* quad = data + kFactor * k;
    // Going forwards is safe in place, as k never passes 4k, the start of the group being read.
    data[k] = 0.25 * (quad[0] + quad[1] + quad[2] + quad[3]);
  }
}
