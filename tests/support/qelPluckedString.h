#pragma once

// A generated guitar DI signal: plucked strings (a damped delay-line loop excited by a
// short noise burst), a few notes one after another with some ringing together, at a
// level a passive pickup gives a full-scale input (peaks about 0.3). Deterministic, so
// tests and benchmarks see the same signal on every run. It starts with a few samples
// of silence, as a recording does.

#include <cmath>
#include <cstdint>
#include <vector>

inline std::vector<double> qelPluckedStringDI(int32_t frames, double sampleRate, double level = 0.3) {
  std::vector<double> out(static_cast<size_t>(frames > 0 ? frames : 0), 0.0);
  // Low E, A, D, G, B, high E open strings, then an octave chord shape.
  static const double kNotes[] = {82.41, 110.0, 146.83, 196.0, 246.94, 329.63, 98.0, 146.83, 196.0};
  const int32_t spacing = static_cast<int32_t>(sampleRate * 0.12);
  uint32_t seed = 0x2468aceu;
  auto noise = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
  };
  int32_t start = 32;
  for (double f : kNotes) {
    const int32_t period = static_cast<int32_t>(sampleRate / f);
    if (period < 2) continue;
    std::vector<double> loop(static_cast<size_t>(period));
    for (double& v : loop) v = noise();
    // A softer pick: smooth the burst once.
    for (int32_t i = 1; i < period; ++i) loop[static_cast<size_t>(i)] = 0.5 * (loop[static_cast<size_t>(i)] + loop[static_cast<size_t>(i - 1)]);
    int32_t k = 0;
    for (int32_t n = start; n < frames; ++n) {
      const int32_t next = k + 1 == period ? 0 : k + 1;
      const double v = loop[static_cast<size_t>(k)];
      loop[static_cast<size_t>(k)] = 0.4985 * (v + loop[static_cast<size_t>(next)]);
      out[static_cast<size_t>(n)] += v;
      k = next;
    }
    start += spacing;
    if (start >= frames) break;
  }
  double peak = 0.0;
  for (double v : out) peak = std::fmax(peak, std::fabs(v));
  if (peak > 0.0)
    for (double& v : out) v *= level / peak;
  return out;
}
