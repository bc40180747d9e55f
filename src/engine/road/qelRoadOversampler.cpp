#include "engine/road/qelRoadOversampler.h"

namespace {

// Butterworth, eighth order, corner at 1/8 of the rate: numerator (1 + z^-1)^8 / 9266.871417.
constexpr double kInputScale = 9266.871417;

// Two channels in one register: both lanes do exactly the scalar arithmetic.
typedef double Pair __attribute__((vector_size(16)));

template <typename V>
struct Section {
  V x[9];  // input memories, oldest first
  V y[9];  // output memories, oldest first
};

// One sample through one section. The sums are grouped so that only the last addition
// waits for the previous output.
// Written out, so the memories stay in registers instead of becoming a block move.
template <typename V>
inline void shift(V* m) {
  m[0] = m[1];
  m[1] = m[2];
  m[2] = m[3];
  m[3] = m[4];
  m[4] = m[5];
  m[5] = m[6];
  m[6] = m[7];
  m[7] = m[8];
}

template <typename V>
inline V step(Section<V>& s, V in) {
  shift(s.x);
  shift(s.y);
  s.x[8] = in / kInputScale;
  const V* x = s.x;
  const V* y = s.y;
  const V feedForward = ((x[0] + x[8]) + 8 * (x[1] + x[7])) + ((28 * (x[2] + x[6]) + 56 * (x[3] + x[5])) + 70 * x[4]);
  const V feedBackOld = (0.1863424777 * y[1] - 0.0155076153 * y[0]) + (3.1560252607 * y[3] - 1.0016965796 * y[2]);
  const V feedBackNew = (8.5998150648 * y[5] - 6.4001540603 * y[4]) - 7.5362341101 * y[6];
  s.y[8] = (feedForward + (feedBackOld + feedBackNew)) + 3.9837842732 * y[7];
  return s.y[8];
}

// The engine keeps each channel's memories as plain doubles.
void load(Section<double>& s, const double* m) {
  for (int k = 0; k < 9; ++k) {
    s.x[k] = m[k];
    s.y[k] = m[9 + k];
  }
}
void store(const Section<double>& s, double* m) {
  for (int k = 0; k < 9; ++k) {
    m[k] = s.x[k];
    m[9 + k] = s.y[k];
  }
}
void load(Section<Pair>& s, const double* m0, const double* m1) {
  for (int k = 0; k < 9; ++k) {
    s.x[k] = Pair{m0[k], m1[k]};
    s.y[k] = Pair{m0[9 + k], m1[9 + k]};
  }
}
void store(const Section<Pair>& s, double* m0, double* m1) {
  for (int k = 0; k < 9; ++k) {
    m0[k] = s.x[k][0];
    m1[k] = s.x[k][1];
    m0[9 + k] = s.y[k][0];
    m1[9 + k] = s.y[k][1];
  }
}

void interpolate(double* data, int32_t n, double& last) {
  for (int32_t j = n - 1; j >= 0; --j) data[qelRoadOversampler::kFactor * j + 3] = data[j];
  double b = last;
  last = data[qelRoadOversampler::kFactor * (n - 1) + 3];
  for (int32_t j = 0; j < n; ++j) {
    double* quad = data + qelRoadOversampler::kFactor * j;
    const double a = quad[3];
    const double d = (b + a) / 2;  // halfway from the previous host sample
    quad[0] = (b + d) / 2;
    quad[1] = d;
    quad[2] = (a + d) / 2;
    b = a;
  }
}

void average(double* data, int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    const double* quad = data + qelRoadOversampler::kFactor * k;
    data[k] = 0.25 * (quad[0] + quad[1] + quad[2] + quad[3]);
  }
}

}  // namespace

void qelRoadOversampler::runSection(double* data, int32_t count, double* section) {
  Section<double> a;
  load(a, section);
  for (int32_t i = 0; i < count; ++i) data[i] = step(a, data[i]);
  store(a, section);
}

void qelRoadOversampler::runCascade(double* data, int32_t count, double* cascade) {
  Section<double> a, b;
  load(a, cascade);
  load(b, cascade + kSectionDoubles);
  for (int32_t i = 0; i < count; ++i) data[i] = step(b, step(a, data[i]));
  store(a, cascade);
  store(b, cascade + kSectionDoubles);
}

void qelRoadOversampler::runCascades(double* const* data, int32_t channels, int32_t count,
                                     double* const* cascades) {
  if (channels == 1) runCascade(data[0], count, cascades[0]);
  if (channels != 2) return;
  Section<Pair> a, b;
  load(a, cascades[0], cascades[1]);
  load(b, cascades[0] + kSectionDoubles, cascades[1] + kSectionDoubles);
  double* __restrict d0 = data[0];
  double* __restrict d1 = data[1];
  for (int32_t i = 0; i < count; ++i) {
    const Pair out = step(b, step(a, Pair{d0[i], d1[i]}));
    d0[i] = out[0];
    d1[i] = out[1];
  }
  store(a, cascades[0], cascades[1]);
  store(b, cascades[0] + kSectionDoubles, cascades[1] + kSectionDoubles);
}

void qelRoadOversampler::upsample(double* data, int32_t n, double& last, double* cascade) {
  upsampleChannels(&data, 1, n, &last, &cascade);
}

void qelRoadOversampler::downsample(double* data, int32_t n, double* cascade) {
  downsampleChannels(&data, 1, n, &cascade);
}

void qelRoadOversampler::upsampleChannels(double* const* data, int32_t channels, int32_t n, double* last,
                                          double* const* cascades) {
  if (n <= 0) return;
  for (int32_t c = 0; c < channels; ++c) interpolate(data[c], n, last[c]);
  runCascades(data, channels, kFactor * n, cascades);
}

void qelRoadOversampler::downsampleChannels(double* const* data, int32_t channels, int32_t n,
                                            double* const* cascades) {
  if (n <= 0) return;
  runCascades(data, channels, kFactor * n, cascades);
  for (int32_t c = 0; c < channels; ++c) average(data[c], n);
}
