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
// The new output from the nine inputs x0..x8 and the outputs y0..y6 (oldest first) and
// y7, the last output. The sums are grouped so that only the last addition waits for
// the previous output.
template <typename V>
inline V output(const V* x, const V* y, V y7) {
  const V feedForward = ((x[0] + x[8]) + 8 * (x[1] + x[7])) + ((28 * (x[2] + x[6]) + 56 * (x[3] + x[5])) + 70 * x[4]);
  const V feedBackOld = (0.1863424777 * y[1] - 0.0155076153 * y[0]) + (3.1560252607 * y[3] - 1.0016965796 * y[2]);
  const V feedBackNew = (8.5998150648 * y[5] - 6.4001540603 * y[4]) - 7.5362341101 * y[6];
  return (feedForward + (feedBackOld + feedBackNew)) + 3.9837842732 * y7;
}

// Samples go through a cascade in chunks whose histories lie in a row after the nine
// memories, so nothing is shifted and the last output stays in a register.
constexpr int32_t kChunk = 64;
constexpr int32_t kMemories = 9;

template <typename V, typename Get, typename Put>
void sectionsInChunks(Section<V>* sections, int32_t count, int32_t sectionCount, Get get, Put put) {
  V x[2][kChunk + kMemories];
  V y[2][kChunk + kMemories];
  for (int32_t s = 0; s < sectionCount; ++s) {
    for (int32_t k = 0; k < kMemories; ++k) {
      x[s][k] = sections[s].x[k];
      y[s][k] = sections[s].y[k];
    }
  }
  for (int32_t done = 0; done < count;) {
    const int32_t c = count - done < kChunk ? count - done : kChunk;
    V lastA = y[0][kMemories - 1];
    V lastB = y[1][kMemories - 1];
    for (int32_t i = 0; i < c; ++i) {
      x[0][kMemories + i] = get(done + i) / kInputScale;
      lastA = output(x[0] + i + 1, y[0] + i + 1, lastA);
      y[0][kMemories + i] = lastA;
      if (sectionCount == 1) {
        put(done + i, lastA);
        continue;
      }
      x[1][kMemories + i] = lastA / kInputScale;
      lastB = output(x[1] + i + 1, y[1] + i + 1, lastB);
      y[1][kMemories + i] = lastB;
      put(done + i, lastB);
    }
    for (int32_t s = 0; s < sectionCount; ++s) {
      for (int32_t k = 0; k < kMemories; ++k) {
        x[s][k] = x[s][c + k];
        y[s][k] = y[s][c + k];
      }
    }
    done += c;
  }
  for (int32_t s = 0; s < sectionCount; ++s) {
    for (int32_t k = 0; k < kMemories; ++k) {
      sections[s].x[k] = x[s][k];
      sections[s].y[k] = y[s][k];
    }
  }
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
  Section<double> a[1];
  load(a[0], section);
  sectionsInChunks(a, count, 1, [data](int32_t i) { return data[i]; }, [data](int32_t i, double v) { data[i] = v; });
  store(a[0], section);
}

void qelRoadOversampler::runCascade(double* data, int32_t count, double* cascade) {
  Section<double> ab[2];
  load(ab[0], cascade);
  load(ab[1], cascade + kSectionDoubles);
  sectionsInChunks(ab, count, 2, [data](int32_t i) { return data[i]; }, [data](int32_t i, double v) { data[i] = v; });
  store(ab[0], cascade);
  store(ab[1], cascade + kSectionDoubles);
}

void qelRoadOversampler::runCascades(double* const* data, int32_t channels, int32_t count,
                                     double* const* cascades) {
  if (channels == 1) runCascade(data[0], count, cascades[0]);
  if (channels != 2) return;
  Section<Pair> ab[2];
  load(ab[0], cascades[0], cascades[1]);
  load(ab[1], cascades[0] + kSectionDoubles, cascades[1] + kSectionDoubles);
  double* d0 = data[0];
  double* d1 = data[1];
  sectionsInChunks(
      ab, count, 2, [d0, d1](int32_t i) { return Pair{d0[i], d1[i]}; },
      [d0, d1](int32_t i, Pair v) {
        d0[i] = v[0];
        d1[i] = v[1];
      });
  store(ab[0], cascades[0], cascades[1]);
  store(ab[1], cascades[0] + kSectionDoubles, cascades[1] + kSectionDoubles);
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
